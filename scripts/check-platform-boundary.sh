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
outside=$(printf '%s\0' "${files[@]}" | grep -zvE '^\./(platform|tests|bench|fuzz)/' |
  xargs -0 -r grep -HnE "$system" || true)
if [ -n "$outside" ]; then
  echo "Platform headers outside platform/ (add a platform operation instead):"
  echo "$outside"
  found=1
fi
inside=$(printf '%s\0' "${files[@]}" | grep -zE '^\./platform/' | grep -zvE '^\./platform/sdl/' |
  xargs -0 -r grep -HnE "$media" || true)
if [ -n "$inside" ]; then
  echo "SDL headers in platform/ outside platform/sdl/:"
  echo "$inside"
  found=1
fi
gameside=$(printf '%s\0' "${files[@]}" | grep -zE '^\./game/' | grep -zvE '^\./game/shell/Main\.cpp$' |
  xargs -0 -r grep -HnE "${include}platform/" || true)
if [ -n "$gameside" ]; then
  echo "Platform headers in the game (use the framework's operations instead):"
  echo "$gameside"
  found=1
fi
if [ "$found" -eq 0 ]; then echo "Platform boundary: no forbidden include"; fi
exit "$found"
