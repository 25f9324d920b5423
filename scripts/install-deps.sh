#!/usr/bin/env bash
# Installs the Debian packages the build needs, and makes apt know the source packages the browser's
# libraries are built from (scripts/web-libs.sh). Safe to run again: it only touches apt when something
# is missing.
set -euo pipefail

packages=(
  cmake ninja-build gcc g++ pkg-config git clang-format xz-utils
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbullet-dev libglm-dev nlohmann-json3-dev libcurl4-openssl-dev
  libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The benchmark scripts, and the display without vsync the CPU benchmark runs the window on.
  python3 xvfb
  libcpp-httplib-dev
  libssl-dev
  openssl
  clang
  # libFuzzer and clang's sanitizer runtimes, which clang only recommends.
  libclang-rt-14-dev
  fonts-dejavu-core
  # The rounded display font of titles, buttons and numbers (the body font stands in without it).
  fonts-quicksand
  # Mesa's software OpenGL, so the OpenGL tests and benchmarks run on machines without a GPU.
  libegl1 libegl-mesa0 libgl1-mesa-dri
  # dpkg-source, which unpacks the browser's libraries' source packages with Debian's patches.
  dpkg-dev
  # The game server's databases: SQLite by default, PostgreSQL 15 for several processes (and its tests).
  libsqlite3-dev libpqxx-dev postgresql-15
  # The game server's HTTP and WebSocket (Boost.Beast over Asio, header-only; TLS through libssl-dev).
  libboost-dev
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
"$(dirname "$0")/source-entries.sh"
