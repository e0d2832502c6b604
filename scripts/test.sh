#!/usr/bin/env bash
# The whole test run: installs what it needs, checks the platform boundary,
# builds, runs every GoogleTest suite under CTest (inside a virtual X server,
# for the tests that open a real window), runs them all again in a build with
# the address and undefined-behaviour sanitizers, then runs each fuzz harness
# for a few seconds on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/check-platform-boundary.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
xvfb-run -a -s "-screen 0 1024x768x24" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 300
bash scripts/sanitize.sh address,undefined
if compgen -G "fuzz/*.cpp" >/dev/null; then
  bash scripts/fuzz.sh
fi
