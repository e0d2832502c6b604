#!/usr/bin/env bash
# Builds the career player and plays one new career with it, from the main
# menu's New Game to the high scores; prints a table row a day (goal, money,
# margin, when the goal was reached against the closing time, lives, cash,
# upgrades bought).  --verbose also follows the screens on stderr.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/deps.sh
[ -f "$BUILD_DIR/build.ninja" ] || bash scripts/build.sh
cmake --build "$BUILD_DIR" -j3 --target balance_player
"$BUILD_DIR/balance_player" "$@"
