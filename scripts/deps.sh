#!/usr/bin/env bash
# Installs every Debian package the build, the game, the tests and the
# benchmarks need.  Run as root on Debian 12; a no-op when all are present.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libxcomposite-dev zlib1g-dev libpng-dev libjpeg-dev libtinyxml-dev nettle-dev
  libcurl4-openssl-dev libpixman-1-dev libvorbisidec-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core libdw-dev
  xvfb xauth
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
