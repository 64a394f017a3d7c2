#!/usr/bin/env bash
# Puts every Debian package the project needs on this machine. Quick when all are there.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkgconf
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 fonts-quicksand fonts-wqy-microhei xvfb python3
  clang clang-format clang-tidy libclang-rt-14-dev
  # the browser build and its test: the compiler, source packages, the font subset, a browser
  emscripten dpkg-dev python3-fonttools brotli chromium
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
