#!/usr/bin/env bash
# Pictures of the standard widgets as a real window shows them: a dialog in
# each button mode, a focused edit field with a selection, sliders, check
# boxes and the button states.  Builds the window tests, runs only the scenes
# inside a virtual X server, and leaves the PNG files in $SHOTS_DIR (default
# build/shots/widgets).  Each scene is also checked at a few points; the run
# fails when the window does not show them.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
export SHOTS_DIR=${SHOTS_DIR:-$PWD/$BUILD_DIR/shots/widgets}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" -j4 --target test_window
mkdir -p "$SHOTS_DIR"
xvfb-run -a -s "-screen 0 1024x768x24" "$BUILD_DIR/test_window" --gtest_filter='WidgetShots.*'
ls -1 "$SHOTS_DIR"/*.png
