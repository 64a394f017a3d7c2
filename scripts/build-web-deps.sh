#!/usr/bin/env bash
# Builds the static WebAssembly libraries the browser build links (SDL2, SDL2_image, SDL2_ttf,
# SDL2_mixer, Box2D, FreeType) from Debian's source packages, once, into a cache folder.
#
#   bash scripts/build-web-deps.sh [PREFIX]     (default: $NG_WEB_DEPS or ~/.cache/nightgrab/web-deps)
#
# Idempotent: a library whose stamp names the pinned source version is skipped. Each step's output
# goes to PREFIX/logs/<library>.log; the unpacked sources and build trees are deleted once installed.
# Only the package archive is used (apt-get source); emscripten's own ports are never fetched.
set -euo pipefail
cd "$(dirname "$0")/.."

PREFIX=${1:-${NG_WEB_DEPS:-$HOME/.cache/nightgrab/web-deps}}
JOBS=${NG_WEB_JOBS:-4}
# Source package = pinned version. A change here rebuilds that library.
SOURCES=(
  "libsdl2=2.26.5+dfsg-1"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libsdl2-image=2.6.3+dfsg-1"
  "libsdl2-ttf=2.20.1+dfsg-2"
  "libsdl2-mixer=2.6.2+dfsg-2"
  "box2d=2.4.1-3"
)

mkdir -p "$PREFIX/logs" "$PREFIX/stamps"
WORK="$PREFIX/work"
began=$(date +%s)
say() { echo "web deps: $* (at $(($(date +%s) - began)) s)"; }

command -v emcmake >/dev/null || { echo "web deps: emscripten is missing (bash scripts/install-deps.sh --web)" >&2; exit 1; }

# nlohmann-json is headers only: Debian's own copy (and its CMake package) is used as it stands.
mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
if [ ! -d "$PREFIX/include/nlohmann" ]; then
  [ -d /usr/include/nlohmann ] || { echo "web deps: nlohmann-json3-dev is missing" >&2; exit 1; }
  cp -r /usr/include/nlohmann "$PREFIX/include/"
  cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
fi

pending=()
for s in "${SOURCES[@]}"; do
  [ "$(cat "$PREFIX/stamps/${s%%=*}" 2>/dev/null)" = "${s#*=}" ] || pending+=("$s")
done
if [ ${#pending[@]} -eq 0 ]; then
  say "all libraries are built in $PREFIX"
  exit 0
fi

# apt-get source needs deb-src entries: mirror the binary ones, once.
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ! apt-get source --print-uris -qq "${pending[0]}" >/dev/null 2>&1; then
  say "adding source entries beside the binary ones"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $SUDO tee /etc/apt/sources.list.d/nightgrab-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/nightgrab-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
fi
command -v dpkg-source >/dev/null || $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq dpkg-dev

# Common configure arguments: static, no samples, installed into PREFIX, found there.
CM=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

configure_flags() {
  case "$1" in
    libsdl2) echo "-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF" ;;
    freetype) echo "-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON" ;;
    libsdl2-image)
      # PNG through stb_image, SVG through nanosvg, PNG saving through miniz: no further libraries.
      echo "-DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON" \
           "-DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF" \
           "-DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF" \
           "-DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF" ;;
    libsdl2-ttf) echo "-DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF" ;;
    libsdl2-mixer)
      # The game mixes its own rendered samples: no decoder at all.
      echo "-DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF" \
           "-DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF" \
           "-DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON" ;;
    box2d) echo "-DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF" ;;
  esac
}

for s in "${pending[@]}"; do
  name=${s%%=*}
  version=${s#*=}
  log="$PREFIX/logs/$name.log"
  say "$name $version: fetching and unpacking the source package (log: $log)"
  rm -rf "$WORK"
  mkdir -p "$WORK"
  (cd "$WORK" && apt-get source -qq "$s") >"$log" 2>&1 || { echo "web deps: $name: apt-get source failed, see $log" >&2; exit 1; }
  src=$(find "$WORK" -mindepth 1 -maxdepth 1 -type d | head -1)
  say "$name: configuring"
  # shellcheck disable=SC2046
  emcmake cmake -S "$src" -B "$WORK/build" "${CM[@]}" $(configure_flags "$name") >>"$log" 2>&1 ||
    { echo "web deps: $name: configure failed, see $log" >&2; exit 1; }
  say "$name: building"
  cmake --build "$WORK/build" -j "$JOBS" >>"$log" 2>&1 || { echo "web deps: $name: build failed, see $log" >&2; exit 1; }
  cmake --install "$WORK/build" >>"$log" 2>&1 || { echo "web deps: $name: install failed, see $log" >&2; exit 1; }
  echo "$version" >"$PREFIX/stamps/$name"
  rm -rf "$WORK"
  say "$name: installed"
done
say "all libraries are built in $PREFIX"
