#!/usr/bin/env bash
# Builds the tree with a sanitizer and runs the suites in it:
#   scripts/sanitize.sh address            every suite, in build-asan/
#   scripts/sanitize.sh undefined          every suite, in build-ubsan/
#   scripts/sanitize.sh address,undefined  both in one build, build-asan-ubsan/
#   scripts/sanitize.sh thread             the suites with threads, in build-tsan/
# (audio, display and cursor thread, application loop and loading thread,
# services worker, single instance).  Any finding fails its test.  Extra
# arguments go to ctest.  SANITIZE_DIR overrides the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
KIND=${1:?usage: scripts/sanitize.sh address|undefined|thread|address,undefined [ctest arguments]}
shift
case "$KIND" in
  address) dir=build-asan ;;
  undefined) dir=build-ubsan ;;
  address,undefined | undefined,address) KIND=address,undefined; dir=build-asan-ubsan ;;
  thread) dir=build-tsan ;;
  *) echo "unknown sanitizer: $KIND" >&2; exit 2 ;;
esac
dir=${SANITIZE_DIR:-$dir}
here=$(pwd)

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBAKEWHIRL_SANITIZE="$KIND" \
  -DBAKEWHIRL_BENCH=OFF >/dev/null
labels=()
if [ "$KIND" = thread ]; then
  suites=(appcore audio display platform scores widgets)
  cmake --build "$dir" -j"${SANITIZE_JOBS:-$(nproc)}" --target "${suites[@]/#/test_}"
  labels=(-L "^($(IFS='|'; echo "${suites[*]}"))\$")
else
  cmake --build "$dir" -j"${SANITIZE_JOBS:-$(nproc)}"
fi

supp="$here/scripts/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:strict_string_checks=0"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
# The software GL driver behind the windowed tests starts a rasterizer thread
# per core and keeps them to the end of the process; with a dozen of them
# alive, the leak checker's thread-stopping pass at exit now and then crashes
# on a loaded machine.  One-threaded rasterizing draws the same pixels.
export LP_NUM_THREADS=0
xvfb-run -a -s "-screen 0 1024x768x24" \
  ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" --timeout 600 "${labels[@]}" "$@"
