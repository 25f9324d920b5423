#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays the installed game from elsewhere, found through PATH.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > /dev/null
for file in bin/longdraw share/longdraw/assets/scenes/build.json share/longdraw/assets/scenes/Boot.json \
            share/applications/longdraw.desktop share/icons/hicolor/scalable/apps/longdraw.svg \
            share/metainfo/com.ridgeway.duelplay.longdraw.metainfo.xml; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
if [ -e "$prefix/share/longdraw/assets/scenes/Sample.json" ]; then
  echo "the sample scene was installed"; exit 1
fi
grep -qx 'Exec=longdraw' "$prefix/share/applications/longdraw.desktop"
grep -qx 'Icon=longdraw' "$prefix/share/applications/longdraw.desktop"

cd "$prefix"
env -u LONGDRAW_ASSETS PATH="$prefix/bin:$PATH" longdraw --headless --seconds 4 --prefs "$prefix/prefs" \
  --report "$prefix/report.json" > "$prefix/run.log" 2>&1 || { cat "$prefix/run.log"; exit 1; }
grep -q '"scene": "Menu"' "$prefix/report.json" || { cat "$prefix/report.json"; exit 1; }
echo "installed and played from $prefix"
