#!/usr/bin/env bash
# Builds the libraries the game links, for the browser, from Debian's source packages with Debian's
# patches applied, into one static prefix in a cache outside the clone. The prefix is named after the
# package versions built (Debian revision included), the emscripten version and this recipe, so it is
# built once and rebuilt only when one of them changes.
#
#   scripts/web-libs.sh          prints the prefix, building it first when missing
#
# LONGDRAW_WEB_CACHE chooses the cache folder (default: $XDG_CACHE_HOME/longdraw-web, else ~/.cache/...).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache="${LONGDRAW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/longdraw-web}"
export NODE_PATH=/usr/share/nodejs
jobs="${LONGDRAW_JOBS:-$(nproc)}"

sources=(libsdl2 libsdl2-image libsdl2-mixer freetype libsdl2-ttf bullet)

. "$here/debian-sources.sh"

declare -A version
key_text=""
for source in "${sources[@]}"; do
  version[$source]="$(source_version "$source")"
  if [ -z "${version[$source]}" ]; then
    echo "web-libs: apt knows no source package $source (is there a deb-src entry? scripts/source-entries.sh adds one)" >&2
    exit 2
  fi
  key_text+="$source=${version[$source]} "
done
key_text+="emscripten=$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null) "
key_text+="recipe=$(cat "$here/web-libs.sh" "$here/web-sdl2-checks.cmake" "$here/debian-sources.sh" | sha256sum | cut -c1-16)"
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache/libs-$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/longdraw-web-libs.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$cache"
# A folder of this run's own, so two builds at once (two clones, two configures) never mix their files.
partial="$(mktemp -d "$prefix.partial.XXXXXX")"
trap 'rm -rf "$work" "$partial"' EXIT
echo "web-libs: building the browser's libraries into $prefix ($key_text)" >&2

# Exactly the versions the key names, so the prefix holds what its name says.
fetch_sources "$work" $(for source in "${sources[@]}"; do echo "$source=${version[$source]}"; done) || {
  echo "web-libs: apt-get source failed for ${key_text% }" >&2
  exit 2
}
declare -A patched
for source in "${sources[@]}"; do
  patched[$source]="$(unpack_source "$work" "$source" "${version[$source]}")"
done

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$partial" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_PREFIX_PATH="$partial" -DCMAKE_FIND_ROOT_PATH="$partial")
# Without this CMake finds emscripten's own SDL2 config, which asks for the SDL2 port (a download).
sdl=(-DSDL2_DIR="$partial/lib/cmake/SDL2")

configure() { # name source-folder cmake-options...
  local name="$1" folder="$2"
  shift 2
  emcmake cmake -S "$folder" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1
}
failed() {
  tail -30 "$work/$1.log" >&2
  echo "web-libs: $1 failed to build (log above)" >&2
  exit 1
}
build() { # name source-folder cmake-options...
  local name="$1" started=$SECONDS
  configure "$@" && cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || failed "$name"
  echo "web-libs: $name built in $((SECONDS - started)) s" >&2
}

# SDL's configure asks the compiler hundreds of questions, each a compile and a link: for the versions the
# recorded answers come from, they are given (minutes on a busy machine, seconds with them).
sdl_checks=()
case "${version[libsdl2]} $(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null)" in
  2.26.5+*" "*3.1.6*) sdl_checks=(-C "$here/web-sdl2-checks.cmake") ;;
esac

build sdl2 "${patched[libsdl2]}" "${sdl_checks[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build sdl2-image "${patched[libsdl2-image]}" "${sdl[@]}" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
# The game's sounds are WAV clips made in code: every decoder but WAV stays out.
build sdl2-mixer "${patched[libsdl2-mixer]}" "${sdl[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
build freetype "${patched[freetype]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2-ttf "${patched[libsdl2-ttf]}" "${sdl[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DFREETYPE_LIBRARY="$partial/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$partial/include/freetype2"
# Bullet: only the three libraries the game links, and their headers where its install puts them.
bullet_source="${patched[bullet]}"
started=$SECONDS
configure bullet "$bullet_source" -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF &&
  cmake --build "$work/build-bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath \
    >>"$work/bullet.log" 2>&1 || failed bullet
mkdir -p "$partial/lib" "$partial/include/bullet"
find "$work/build-bullet" -name 'lib*.a' -exec cp {} "$partial/lib/" \;
(cd "$bullet_source/src" && find . -maxdepth 1 -name '*.h' -exec cp {} "$partial/include/bullet/" \; &&
  find LinearMath BulletCollision BulletDynamics -name '*.h' -exec cp --parents {} "$partial/include/bullet/" \;)
echo "web-libs: bullet built in $((SECONDS - started)) s" >&2

# Header-only libraries: the host's headers, copied so the build never reads the host's /usr/include.
mkdir -p "$partial/include"
cp -r /usr/include/glm /usr/include/nlohmann "$partial/include/"
printf '%s\n' "$key_text" >"$partial/.complete"
# Whole or not at all: a build that finished first with the same key is as good as this one.
if [ ! -f "$prefix/.complete" ]; then
  rm -rf "$prefix"
  mv "$partial" "$prefix"
fi
echo "$prefix"
