#!/usr/bin/env bash
# Builds the tree with a sanitizer and runs the suites in it:
#   scripts/sanitize.sh address            every suite, in build-asan/
#   scripts/sanitize.sh undefined          every suite, in build-ubsan/
#   scripts/sanitize.sh address,undefined  both in one build, build-asan-ubsan/
#   scripts/sanitize.sh thread             every suite that starts a thread, in build-tsan/
# Any finding fails its test.  Extra arguments go to ctest.  SANITIZE_DIR
# overrides the build folder.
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
  # Every suite runs under the thread sanitizer but those shown to start no
  # thread at all (no thread was created in a whole run of the suite): the
  # game's suites (loading, cursor and audio threads), the program's (the
  # instrumented program itself), demos, rendering, fonts, resources'
  # groups, services and user content (workers, HTTP) all do.  A new suite is
  # covered until it too is shown to run on one thread.
  single_threaded=(content graphics rasterizer resources)
  labels=(-LE "^($(IFS='|'; echo "${single_threaded[*]}"))\$")
fi
cmake --build "$dir" -j"${SANITIZE_JOBS:-$(nproc)}"

supp="$here/scripts/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:strict_string_checks=0"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Reports inside system libraries the project does not build are suppressed
# in tsan.supp, each with its reason.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp"
# The software GL driver behind the windowed tests starts a rasterizer thread
# per core and keeps them to the end of the process; with a dozen of them
# alive, the leak checker's thread-stopping pass at exit now and then crashes
# on a loaded machine.  One-threaded rasterizing draws the same pixels.
export LP_NUM_THREADS=0
# The thread sanitizer slows the game's whole-screen suites (every update
# drawn, thousands of them) some ten times over: they get three times the
# time of the other kinds.
timeout=600
[ "$KIND" != thread ] || timeout=1800
xvfb-run -a -s "-screen 0 1024x768x24" \
  ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" --timeout "$timeout" "${labels[@]}" "$@"
