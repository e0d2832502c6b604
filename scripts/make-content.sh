#!/usr/bin/env bash
# Regenerates every generated content file from its source: pictures from
# their SVG (content/art.py writes the SVG), the cakes and their catalogue
# (content/images/cakes/make_cakes.py), sound effects from content/sounds.py
# and content/images/sounds/make_cash.sh, songs from their ABC scores, image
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

for tool in python3 rsvg-convert sox oggenc abc2midi fluidsynth; do
  command -v "$tool" > /dev/null || { echo "make-content: $tool is missing; run scripts/content-tools.sh" >&2; exit 1; }
done

# An effect: levelled to a -3 dBFS peak, 5 ms fades at both ends, Ogg Vorbis
# (a fixed stream serial, so that the same source gives the same bytes).
encode_effect() {  # <wav> <ogg>
  sox -R "$1" -r 44100 "$work/levelled.wav" gain -n -3 fade t 0.005 -0 0.005
  oggenc -Q -q 4 -s 1 -o "$2" "$work/levelled.wav"
}

echo "pictures"
python3 "$content/art.py"
python3 "$images/gameui/make_gameui.py"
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

echo "interim files"
mkdir -p "$images/pending"
python3 - "$images/pending/pending.png" <<'EOF'
# One transparent pixel.
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(b"\x00\x00\x00\x00\x00", 9)) + chunk(b"IEND", b""))
open(sys.argv[1], "wb").write(png)
EOF
sox -R -n -r 44100 -c 1 -b 16 "$work/silence.wav" trim 0 0.05
oggenc -Q -q 4 -s 1 -o "$images/pending/pending.ogg" "$work/silence.wav"

echo "sound effects"
mkdir -p "$images/sounds" "$work/effects"
python3 "$content/sounds.py" "$work/effects"
for wav in "$work"/effects/*.wav; do
  encode_effect "$wav" "$images/sounds/$(basename "${wav%.wav}").ogg"
done

bash "$images/sounds/make_cash.sh" > /dev/null
python3 "$images/sounds/make_customer_sounds.py"
python3 "$images/sounds/make_kitchen_sounds.py"
python3 "$images/sounds/make_game_sounds.py"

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
# face, point size, output name.  Sizes: see content/README.md.
while read -r face size name; do
  "$makefont" "$face" "$size" "$fonts/$name" > /dev/null
done <<EOF
$comfortaa/Comfortaa-Bold.ttf 16 comfortaa-bold-16
$comfortaa/Comfortaa-Bold.ttf 14 comfortaa-bold-14
$comfortaa/Comfortaa-Bold.ttf 24 comfortaa-bold-24
$comfortaa/Comfortaa-Regular.ttf 16 comfortaa-16
$comfortaa/Comfortaa-Regular.ttf 20 comfortaa-20
$dejavu/DejaVuSans.ttf 16 dejavusans-16
$dejavu/DejaVuSans.ttf 24 dejavusans-24
$dejavu/DejaVuSans-Bold.ttf 12 dejavusans-bold-12
EOF
{ cat /usr/share/doc/fonts-comfortaa/copyright; echo; zcat /usr/share/doc/fonts-comfortaa/OFL.txt.gz; } \
  > "$fonts/LICENSE-Comfortaa.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$fonts/LICENSE-DejaVu.txt"

echo "manifest"
python3 "$content/make_manifest.py"

echo "kitchens"
python3 "$content/config/make_kitchens.py"

echo "customers, schedules and level texts"
python3 "$content/config/make_customers.py"
python3 "$content/config/check_config.py" "$content"
python3 "$content/config/check_customers.py" "$content"
