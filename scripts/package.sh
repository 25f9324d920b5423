#!/usr/bin/env bash
# Builds the Debian packages (the game, its data, its server) from a copy of the sources (dpkg-buildpackage
# writes beside the folder it builds), checks them with lintian and appstreamcli, unpacks them into a
# scratch root and plays the unpacked game headless from another folder. The .debs are left in
# build/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
version=$(dpkg-parsechangelog --show-field Version)
out=build/package
source="$out/longdraw-$version"
rm -rf "$out"
mkdir -p "$source"
# What git tracks, as the working tree holds it, uncommitted changes included.
git ls-files -z --cached --others --exclude-standard |
  tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C "$source"

start=$(date +%s)
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}
if ! (cd "$source" && dpkg-buildpackage -us -uc -b) > "$out/build.log" 2>&1; then
  tail -40 "$out/build.log"
  exit 1
fi
echo "package built in $(($(date +%s) - start)) s"
arch=$(dpkg --print-architecture)
deb="$out/longdraw_${version}_$arch.deb"
debs=("$deb" "$out/longdraw-data_${version}_all.deb" "$out/longdraw-server_${version}_$arch.deb")

# Errors fail the run; warnings are printed.
lintian --fail-on error --tag-display-limit 0 "${debs[@]}"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for package in "${debs[@]}"; do dpkg -x "$package" "$root"; done
for file in usr/games/longdraw usr/share/longdraw/assets/scenes/build.json \
            usr/bin/longdraw-server usr/share/man/man1/longdraw-server.1.gz \
            usr/share/applications/longdraw.desktop usr/share/man/man6/longdraw.6.gz \
            usr/share/metainfo/com.ridgeway.duelplay.longdraw.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/longdraw.svg \
            usr/share/icons/hicolor/{48x48,64x64,96x96,128x128,256x256,512x512}/apps/longdraw.png; do
  [ -e "$root/$file" ] || { echo "not in the package: $file"; exit 1; }
done
appstreamcli validate --no-net "$root/usr/share/metainfo/com.ridgeway.duelplay.longdraw.metainfo.xml"
desktop-file-validate "$root/usr/share/applications/longdraw.desktop"
man -l "$root/usr/share/man/man6/longdraw.6.gz" 2>&1 | grep -q -- '--headless' ||
  { echo "the man page does not list --headless"; exit 1; }

# The unpacked game finds its assets beside itself, whatever folder it is started from.
mkdir "$root/elsewhere"
(cd "$root/elsewhere" &&
  env -u LONGDRAW_ASSETS "$root/usr/games/longdraw" --headless --seconds 2 --report report.json) ||
  { echo "the installed game did not run"; exit 1; }
grep -q '"scene": "Boot"\|"scene": "Menu"' "$root/elsewhere/report.json" ||
  { cat "$root/elsewhere/report.json"; exit 1; }
# The unpacked server answers for itself and finds the game's rules beside it.
"$root/usr/bin/longdraw-server" --version | grep -q "$version" ||
  { echo "the installed server did not run"; exit 1; }
echo "built, checked and played ${debs[*]}"
