# Sourced by the scripts that build libraries from the Debian source packages of the archive the machine
# installs from (web-libs.sh for the browser, native-libs.sh for the desktop): which version apt has, and
# the upstream tarball fetched and unpacked. scripts/source-entries.sh makes apt know the source packages.

# The newest version of a source package, which apt-get source takes; empty when apt knows none.
source_version() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1; }

# Fetches the source packages into a folder: fetch_sources FOLDER PACKAGE...
fetch_sources() {
  local folder="$1"
  shift
  (cd "$folder" && apt-get source --download-only -qq "$@" >/dev/null 2>&1)
}

# Unpacks a fetched package's upstream tarball (Debian's own patches are for its packaging and not needed
# here) under FOLDER and prints the unpacked source folder: unpack_source FOLDER PACKAGE
unpack_source() {
  local folder="$1" package="$2" tarball into
  tarball="$(ls "$folder/$package"_*.orig.tar.* | grep -v -e '-ft2' -e '\.asc$' | head -1)"
  into="$folder/unpacked-$package"
  mkdir -p "$into"
  tar xf "$tarball" -C "$into"
  echo "$into/$(ls "$into" | head -1)"
}
