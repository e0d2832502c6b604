#!/usr/bin/env bash
# Installs every Debian package the build, the game, the tests and the
# benchmarks need.  Run as root on Debian 12; a no-op when all are present.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libxcomposite-dev libxtst-dev zlib1g-dev libpng-dev libjpeg-dev libtinyxml-dev nettle-dev
  libcurl4-openssl-dev libpixman-1-dev libvorbisidec-dev libdeflate-dev libpugixml-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core libdw-dev
  xvfb xauth imagemagick x11-apps x11-utils
  # scalable X core fonts: the system message box draws its text with them
  fonts-urw-base35
  # the demo recorder (scripts/record-demos.sh): synthesised input and a
  # window manager in the virtual X server
  xdotool openbox
)
bash "$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"
