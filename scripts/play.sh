#!/usr/bin/env bash
# Installs what is missing, builds an optimised game and plays it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target longdraw
exec ./build/release/bin/longdraw "$@"
