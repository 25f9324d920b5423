#!/usr/bin/env bash
# Builds the game for a browser and serves it: installs what is missing (emscripten, chromium, node), adds a
# source entry for the Debian archive the machine already uses, builds the libraries once into a cache
# outside the clone (scripts/web-libs.sh), builds the page, longdraw.js, longdraw.wasm and the asset pack
# into build/web/site and serves that folder.
#
#   scripts/web.sh                     build, then serve on http://127.0.0.1:8080/
#   scripts/web.sh --build-only        build only
#   scripts/web.sh --host 0.0.0.0      serve to other machines too (a phone on the same network)
#   scripts/web.sh --port 9000
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=false
host=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=true ;;
    --host) host="${2:?--host needs an address}"; shift ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (--help lists them)" >&2; exit 2 ;;
  esac
  shift
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port wants a number, not $port" >&2; exit 2 ;; esac

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# Node.js may come from elsewhere than Debian (with its own npm): a command found is enough.
# librsvg2-bin draws the installed page's icons from the game's own.
packages=(cmake ninja-build xz-utils dpkg-dev fonts-dejavu-core fonts-quicksand libglm-dev nlohmann-json3-dev librsvg2-bin)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
command -v emcc >/dev/null || missing+=(emscripten)
command -v chromium >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The libraries' sources are Debian source packages of the archive the machine installs from.
./scripts/source-entries.sh

export NODE_PATH=/usr/share/nodejs EMCC_SKIP_SANITY_CHECK=1
prefix="$(./scripts/web-libs.sh)"
# With ccache the game's own files, too, compile once per machine.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
LONGDRAW_WEB_PREFIX="$prefix" cmake --preset web -DLONGDRAW_WEB_PREFIX="$prefix" "${launcher[@]}" >/dev/null
cmake --build --preset web -j "${LONGDRAW_JOBS:-$(nproc)}"
site="$PWD/build/web/site"
echo "web.sh: the game is in $site"
$build_only && exit 0

if [ "$host" != "127.0.0.1" ] && [ "$host" != "localhost" ]; then
  echo "web.sh: serving to the network; on a phone on the same network open one of:"
  for address in $(hostname -I 2>/dev/null); do
    case "$address" in *:*) ;; *) echo "  http://$address:$port/" ;; esac
  done
fi
exec node scripts/serve-web.mjs "$site" --host "$host" --port "$port"
