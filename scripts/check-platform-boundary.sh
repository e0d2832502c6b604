#!/usr/bin/env bash
# Fails when a file includes a system or library header on the wrong side of
# the platform boundary: outside platform/, tests/, bench/ and fuzz/ no file
# includes SDL, POSIX system headers (unistd.h, sys/*, dlfcn.h, pthread.h),
# nettle, FreeType, fontconfig or libcurl; inside platform/ only
# platform/sdl/ includes SDL; and the game reaches the platform only through
# the framework: no file of game/ but its entry point includes platform/.
set -euo pipefail
cd "$(dirname "$0")/.."

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
system="${include}(SDL[^/]*\.h|SDL2/|unistd\.h|sys/|dlfcn\.h|pthread\.h|nettle/|ft2build\.h|freetype/|fontconfig/|curl/)"
media="${include}(SDL[^/]*\.h|SDL2/)"
# Every source file of the tree, build folders left out.
mapfile -d '' files < <(find . \( -path ./.git -o -path './build*' \) -prune -o -type f \
  \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.cxx' -o -name '*.h' -o -name '*.hpp' \) -print0)

found=0
# check TITLE PATTERN KEEP [DROP]: files whose paths match KEEP (and not
# DROP) must not include PATTERN.
check() {
  local title=$1 pattern=$2 keep=$3 drop=${4:-'^$'} hits
  hits=$(printf '%s\0' "${files[@]}" | grep -zE "$keep" | grep -zvE "$drop" |
    xargs -0 -r grep -HnE "$pattern" || true)
  if [ -n "$hits" ]; then
    echo "$title"
    echo "$hits"
    found=1
  fi
}
check "Platform headers outside platform/ (add a platform operation instead):" "$system" \
  '.' '^\./(platform|tests|bench|fuzz)/'
check "SDL headers in platform/ outside platform/sdl/:" "$media" '^\./platform/' '^\./platform/sdl/'
check "Platform headers in the game (use the framework's operations instead):" "${include}platform/" \
  '^\./game/' '^\./game/shell/Main\.cpp$'
if [ "$found" -eq 0 ]; then echo "Platform boundary: no forbidden include"; fi
exit "$found"
