#!/usr/bin/env bash
# Makes apt know the Debian source packages the libraries are built from (scripts/debian-sources.sh): the
# machine's own Debian archive entries again as deb-src, in files of our own. Does nothing when apt already
# knows them.
set -euo pipefail

apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
ours=/etc/apt/sources.list.d/longdraw-web-sources
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] && [ "$file" != "$ours.sources" ] || continue
  # A stanza per paragraph: Debian's own archives, with their Types made deb-src.
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*deb/ && /URIs:[^\n]*debian/ {
         gsub(/(^|\n)#[^\n]*/, "")
         sub(/Types:[^\n]*/, "Types: deb-src")
         sub(/^\n/, "")
         print
       }' "$file" >>"$scratch/sources"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] && [ "$file" != "$ours.list" ] || continue
  sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' "$file" >>"$scratch/list"
done
[ -s "$scratch/sources" ] && $sudo cp "$scratch/sources" "$ours.sources"
[ -s "$scratch/list" ] && $sudo cp "$scratch/list" "$ours.list"
if [ ! -f "$ours.sources" ] && [ ! -f "$ours.list" ]; then
  echo "source-entries: no Debian archive in the apt sources to take the libraries' sources from" >&2
  exit 2
fi
echo "source-entries: added $ours.* (the machine's Debian archive, for its source packages)"
$sudo apt-get update -qq
