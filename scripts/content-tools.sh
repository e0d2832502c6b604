#!/usr/bin/env bash
# Installs the tools that make the game's content (Debian 12, as root).
# Building and testing the game needs none of them: the generated pictures,
# sounds and fonts are committed beside their sources.  Only
# scripts/make-content.sh, which regenerates those files, runs them.
set -euo pipefail
PACKAGES=(
  python3            # generators of SVG, the manifest and the pending list
  librsvg2-bin       # rsvg-convert: SVG -> PNG at the size drawn
  fontconfig         # fc-list: are the faces the pictures name installed?
  sox                # sound effects from rendered notes and noise
  vorbis-tools       # oggenc and oggdec: WAV <-> Ogg Vorbis
  abcmidi            # abc2midi: the songs' ABC scores -> MIDI
  fluidsynth         # MIDI -> WAV
  fluid-soundfont-gm # the General MIDI instruments fluidsynth plays (MIT licence)
  fonts-comfortaa    # the display face
  fonts-dejavu-core  # the text face
)
bash "$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"
