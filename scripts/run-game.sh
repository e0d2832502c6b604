#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export BUILD_DIR=${BUILD_DIR:-build-game}
bash scripts/build.sh -DBAKEWHIRL_TESTS=OFF -DBAKEWHIRL_BENCH=OFF
exec "$BUILD_DIR/bakewhirl" "$@"
