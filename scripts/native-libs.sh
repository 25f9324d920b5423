#!/usr/bin/env bash
# Builds SDL2 and its image, font and mixer libraries for the desktop from Debian's source packages, as
# static libraries in one prefix in a cache outside the clone. Debian's own builds link every video and
# sound back-end and every image and sound format (73 shared libraries at start); these load the display
# and sound back-ends only when a window or the sound device opens, and hold only the formats the game
# reads and writes (PNG and SVG, WAV), so a headless run loads none of them. The prefix is named after the
# package versions, the compiler and this script, so it is built once and rebuilt only when one changes.
#
#   scripts/native-libs.sh          prints the prefix, building it first when missing
#
# LONGDRAW_NATIVE_CACHE chooses the cache folder (default: $XDG_CACHE_HOME/longdraw-native, else
# ~/.cache/...).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache="${LONGDRAW_NATIVE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/longdraw-native}"
jobs="${LONGDRAW_JOBS:-$(nproc)}"

sources=(libsdl2 libsdl2-image libsdl2-mixer freetype harfbuzz libsdl2-ttf)
. "$here/debian-sources.sh"

key_text=""
for source in "${sources[@]}"; do
  version="$(source_version "$source")"
  if [ -z "$version" ]; then
    echo "native-libs: apt knows no source package $source (scripts/install-deps.sh adds a deb-src entry)" >&2
    exit 2
  fi
  key_text+="$source=$version "
done
key_text+="cc=$(cc --version | head -1) "
key_text+="recipe=$(cat "$here/native-libs.sh" "$here/debian-sources.sh" | sha256sum | cut -c1-16)"
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache/libs-$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/longdraw-native-libs.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$cache"
# A folder of this run's own, so two builds at once (two clones, two configures) never mix their files.
partial="$(mktemp -d "$prefix.partial.XXXXXX")"
trap 'rm -rf "$work" "$partial"' EXIT
echo "native-libs: building the desktop's libraries into $prefix ($key_text)" >&2
started_all=$SECONDS

fetch_sources "$work" "${sources[@]}" || {
  echo "native-libs: apt-get source failed for ${sources[*]}" >&2
  exit 2
}

# Position-independent, since the game is; ccache where installed, as for the game's own files.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$partial" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_PREFIX_PATH="$partial" -DCMAKE_POSITION_INDEPENDENT_CODE=ON)
command -v ccache >/dev/null && common+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
sdl=(-DSDL2_DIR="$partial/lib/cmake/SDL2")

failed() {
  tail -30 "$work/$1.log" >&2
  echo "native-libs: $1 failed to build (log above)" >&2
  exit 1
}
build() { # name source-folder cmake-options...
  local name="$1" folder="$2" started=$SECONDS
  shift 2
  { cmake -S "$folder" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1; } || failed "$name"
  echo "native-libs: $name built in $((SECONDS - started)) s" >&2
}

# SDL's back-ends stay loaded on demand (its default where dlopen exists); the headers they need come with
# Debian's libsdl2-dev. A build that found no X11, Wayland or sound server would be a game without a
# window or sound, so it stops instead.
sdl_family() {
  build sdl2 "$(unpack_source "$work" libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL_TEST=OFF
  local driver config="$partial/include/SDL2/SDL_config.h"
  for driver in VIDEO_DRIVER_X11 VIDEO_DRIVER_WAYLAND AUDIO_DRIVER_PULSEAUDIO AUDIO_DRIVER_ALSA; do
    if ! grep -q "#define SDL_${driver} 1" "$config" || ! grep -q "#define SDL_${driver}_DYNAMIC " "$config"; then
      echo "native-libs: SDL was built without SDL_${driver} loaded on demand (are its -dev packages installed?)" >&2
      exit 1
    fi
  done
  build sdl2-image "$(unpack_source "$work" libsdl2-image)" "${sdl[@]}" -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF
  # The game's sounds are WAV clips made in code: every decoder but WAV stays out.
  build sdl2-mixer "$(unpack_source "$work" libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON
}
# The fonts are TrueType files: no compressed or colour-bitmap fonts, so none of FreeType's helpers.
# HarfBuzz places the glyphs (kerning from the fonts' GPOS tables, as Debian's SDL2_ttf does); it needs
# only FreeType.
font_family() {
  build freetype "$(unpack_source "$work" freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build harfbuzz "$(unpack_source "$work" harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GRAPHITE2=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF -DHB_BUILD_SUBSET=OFF \
    -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF -DFREETYPE_LIBRARY="$partial/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$partial/include/freetype2"
}
# SDL's configure runs its checks one at a time and HarfBuzz is mostly one large file: side by side they
# take the time of the longer.
sdl_family &
sdl_job=$!
font_family &
font_job=$!
wait "$sdl_job" || exit 1
wait "$font_job" || exit 1
build sdl2-ttf "$(unpack_source "$work" libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
  -DSDL2TTF_SAMPLES=OFF -DFREETYPE_LIBRARY="$partial/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$partial/include/freetype2" -Dharfbuzz_LIBRARY="$partial/lib/libharfbuzz.a" \
  -Dharfbuzz_INCLUDE_PATH="$partial/include/harfbuzz"

printf '%s\n' "$key_text" >"$partial/.complete"
# Whole or not at all: a build that finished first with the same key is as good as this one.
if [ ! -f "$prefix/.complete" ]; then
  rm -rf "$prefix"
  mv "$partial" "$prefix"
fi
echo "native-libs: all built in $((SECONDS - started_all)) s" >&2
echo "$prefix"
