#!/usr/bin/env bash
# The soak: builds the career player with AddressSanitizer and LeakSanitizer
# (as scripts/sanitize.sh does, with its options and suppressions) and plays
# three careers back to back in one process, game over and high scores
# included, every update drawn offscreen and the clock stepping as fast as
# the machine runs.  It prints the resident memory at the end of each career
# level against the first level's end and the peak; a crash, a leak or a
# career not won fails it.  SOAK_DIR overrides the build folder (build-soak),
# SOAK_CAREERS the number of careers, SOAK_FRAME_UPDATES the updates drawn as one
# frame (1: every update is drawn).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${SOAK_DIR:-build-soak}
here=$(pwd)
bash scripts/deps.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBAKEWHIRL_SANITIZE=address \
  -DBAKEWHIRL_BENCH=OFF >/dev/null
cmake --build "$dir" -j"${SOAK_JOBS:-$(nproc)}" --target soak_player

supp="$here/scripts/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:strict_string_checks=0"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
start=$(date +%s)
status=0
"$dir/soak_player" "${SOAK_CAREERS:-3}" "${SOAK_FRAME_UPDATES:-1}" || status=$?
echo "soak: $(( $(date +%s) - start )) s, exit status $status"
exit "$status"
