#!/usr/bin/env bash
# Installs what is missing, builds under the sanitizers and runs every test, fuzzes every reader of
# outside data for 30 seconds each, then builds the browser version and plays it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# The house style is whatever .clang-format says; a file that strays fails the run.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
cmake --preset asan >/dev/null
cmake --build --preset asan
./scripts/with-postgres.sh ctest --preset asan -j "$(nproc)"
# A crash found in the readers of outside data fails the run too.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
./scripts/fuzz.sh 30
# The browser build: the libraries come from a cache outside the clone after the first run.
./scripts/web.sh --build-only
(cd tests/web && npm ci --no-audit --no-fund --silent)
node tests/web/smoke.mjs build/web/site
