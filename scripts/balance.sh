#!/usr/bin/env bash
# Builds the greedy player and plays all 48 career sub-levels with it, each
# with the starting kitchen and with the upgrades its level's earlier money
# could have bought.  Extra arguments go to balance_player
# (--level N, --sub N, --upgrades none|affordable|both).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/deps.sh
[ -f "$BUILD_DIR/build.ninja" ] || bash scripts/build.sh
cmake --build "$BUILD_DIR" -j3 --target balance_player
"$BUILD_DIR/balance_player" "$@" 2>/dev/null
