#!/usr/bin/env bash
# The content review gallery: builds tools/reviewsheets and the data
# containers, then writes the contact sheets of every picture (group by
# group) and every font into content/review/ (committed; the screenshots of
# scripts/shots.sh go to content/review/screens/).
#
#   bash scripts/review.sh [build folder]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j2 --target reviewsheets content
out="$root/content/review"
mkdir -p "$out"
find "$out" -maxdepth 1 -name '*.png' -delete
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/reviewsheets" "$build" "$out"
