# Sourced by scripts/web-libs.sh, which builds the browser's libraries from the Debian source packages of
# the archive the machine installs from: which version apt has, and that version fetched and unpacked with
# Debian's patches applied (its security fixes among them). scripts/source-entries.sh makes apt know the
# source packages.

# The newest version of a source package; empty when apt knows none.
source_version() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1; }

# Fetches the given versions of source packages into a folder, the .dsc and all its tarballs, each checked
# by apt against the archive's signed index: fetch_sources FOLDER PACKAGE=VERSION...
fetch_sources() {
  local folder="$1"
  shift
  (cd "$folder" && apt-get source --download-only -qq "$@" >/dev/null 2>&1)
}

# Unpacks a fetched package as apt-get source does (dpkg-source -x: the upstream tarballs, then Debian's
# patches; it checks each tarball against the .dsc) under FOLDER and prints the patched source folder:
# unpack_source FOLDER PACKAGE VERSION
unpack_source() {
  local folder="$1" package="$2" version="$3" into
  into="$folder/unpacked-$package"
  if ! dpkg-source -x "$folder/${package}_${version#*:}.dsc" "$into" >"$folder/unpack-$package.log" 2>&1; then
    cat "$folder/unpack-$package.log" >&2
    echo "debian-sources: $package $version did not unpack with its patches (log above)" >&2
    return 1
  fi
  echo "$into"
}
