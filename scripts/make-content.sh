#!/usr/bin/env bash
# Regenerates every generated content file from its source: pictures from
# their SVG (content/art.py writes the SVG), the cakes and their catalogue
# (content/images/cakes/make_cakes.py), sound effects through the sound kit
# (content/soundkit.py), songs from their ABC scores, image
# fonts through the project's makefont, and the manifest and pending list
# from content/resources.tsv, the customer types, day schedules and level texts
# (content/config/make_customers.py); then checks the game's XML.  The results are
# committed; building the game does not run this.
#
#   bash scripts/make-content.sh [build folder]   (default: build)
#
# Needs the tools of scripts/content-tools.sh and a configured build folder
# (for makefont).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
content="$root/content"
images="$content/images"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for tool in python3 rsvg-convert sox oggenc oggdec abc2midi fluidsynth fc-list; do
  command -v "$tool" > /dev/null || { echo "make-content: $tool is missing; run scripts/content-tools.sh" >&2; exit 1; }
done

# rsvg-convert quietly draws a missing font in another face, so every face
# the SVG sources and the generators that write them name must be installed.
fonts_named() {
  grep -rhoE --include='*.svg' --include='*.py' 'font-family="[^"]+"' "$content" \
    | sed -E 's/^font-family="([^"]+)"$/\1/' | tr ',' '\n' | sed -E "s/^[[:space:]'\"]+|[[:space:]'\"]+\$//g" \
    | sort -u
}
while IFS= read -r face; do
  [ -n "$face" ] || continue
  if ! fc-list ":family=$face" family | grep -q .; then
    echo "make-content: the font \"$face\" named in the SVG sources is not installed; run scripts/content-tools.sh" >&2
    exit 1
  fi
done < <(fonts_named)

echo "pictures"
python3 "$content/art.py"
python3 "$images/gameui/make_gameui.py"
python3 "$images/hscores/make_hscores.py"
# The map screen: its pictures, and its map and road files that follow them.
python3 "$images/map/make_map.py"
# The main menu's pictures (SVG sources beside them, rendered by the loop
# below as well).
python3 "$images/mainmenu/make_mainmenu.py"
# The shop's frame, buttons, suns, sign and message box.
python3 "$images/shop/make_shop.py"
# The comics, the game-over storm and the shop tutorial's background.
python3 "$images/story/make_story.py"
python3 "$images/tutorial/make_tutorial.py"
while IFS= read -r -d '' svg; do
  rsvg-convert "$svg" -o "${svg%.svg}.png"
done < <(find "$images" -name '*.svg' -print0)

echo "cakes"
# Cake layers, decorations and the cookie, with the cake catalogue
# (config/MainConfig/cakes.xml) and their table rows.
python3 "$images/cakes/make_cakes.py"

echo "customers and board overlays"
python3 "$images/customers/make_customers.py"
python3 "$images/hud/make_hud.py"

echo "heroine, kitchen and themes"
python3 "$images/posy/make_posy.py"
python3 "$images/kitchen/make_kitchen.py"
python3 "$images/themes/make_themes.py"

echo "interim files: none, every id has its art"
rm -rf "$images/pending"

echo "sound effects"
# Every effect is faded, levelled to one loudness and encoded by the sound
# kit (content/soundkit.py).
mkdir -p "$images/sounds"
python3 "$content/sounds.py"
bash "$images/sounds/make_cash.sh" > /dev/null
python3 "$images/sounds/make_customer_sounds.py"
python3 "$images/sounds/make_kitchen_sounds.py"
python3 "$images/sounds/make_game_sounds.py"
# The map's reveal sounds.
python3 "$images/sounds/make_map_sounds.py"
# The shop's purchase.
python3 "$images/sounds/make_shop_sounds.py"
# The game-over storm's thunder.
python3 "$images/sounds/make_story_sounds.py"

echo "songs"
# ABC score -> MIDI -> General MIDI instruments -> Ogg Vorbis at quality 3,
# cut to one pass that loops without a gap.
python3 "$content/music/make_songs.py"

echo "fonts"
cmake --build "$build" --target makefont > /dev/null
makefont="$build/makefont"
fonts="$images/fonts"
comfortaa=/usr/share/fonts/truetype/comfortaa
dejavu=/usr/share/fonts/truetype/dejavu
mkdir -p "$fonts"
# face, point size, output name, strokes made heavier by (pixels).  Sizes:
# see content/README.md.  Comfortaa has no weight above Bold, and at the
# sizes the game draws it (buttons, titles) it reads thin beside the DejaVu
# faces: its Bold is made heavier, with its own advances and line height
# (text wraps as before).
while read -r face size name heavier; do
  extra=()
  [ "$heavier" = 0 ] || extra=(--heavier "$heavier")
  "$makefont" "${extra[@]}" "$face" "$size" "$fonts/$name" > /dev/null
done <<EOF
$comfortaa/Comfortaa-Bold.ttf 16 comfortaa-bold-16 1
$comfortaa/Comfortaa-Bold.ttf 14 comfortaa-bold-14 1
$comfortaa/Comfortaa-Bold.ttf 24 comfortaa-bold-24 2
$comfortaa/Comfortaa-Regular.ttf 16 comfortaa-16 0
$comfortaa/Comfortaa-Regular.ttf 20 comfortaa-20 0
$dejavu/DejaVuSans.ttf 16 dejavusans-16 0
$dejavu/DejaVuSans.ttf 24 dejavusans-24 0
$dejavu/DejaVuSans-Bold.ttf 12 dejavusans-bold-12 0
EOF
{ cat /usr/share/doc/fonts-comfortaa/copyright; echo; zcat /usr/share/doc/fonts-comfortaa/OFL.txt.gz; } \
  > "$fonts/LICENSE-Comfortaa.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$fonts/LICENSE-DejaVu.txt"
# The songs are played by Debian's General MIDI soundfont: its copyright
# file carries the credit and the licence.
cp /usr/share/doc/fluid-soundfont-gm/copyright "$fonts/LICENSE-FluidR3_GM.txt"

echo "manifest"
python3 "$content/make_manifest.py"

echo "kitchens"
python3 "$content/config/make_kitchens.py"

echo "customers, schedules and level texts"
python3 "$content/config/make_customers.py"
python3 "$content/config/check_config.py" "$content"
python3 "$content/config/check_customers.py" "$content"
