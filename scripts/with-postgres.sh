#!/usr/bin/env bash
# Runs a command with a throw-away PostgreSQL cluster of its own, never the system's: the cluster listens on
# a socket in its own temporary folder only, its URL is in LONGDRAW_TEST_POSTGRES for the command, and it is
# stopped and removed however the command ends. Without PostgreSQL 15 the command runs alone and the
# PostgreSQL tests say they were skipped.
#   scripts/with-postgres.sh ctest --preset asan
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGUMENT...]" >&2; exit 2; }

bin=/usr/lib/postgresql/15/bin
if [ ! -x "$bin/initdb" ]; then
  echo "with-postgres: $bin/initdb is missing, so no PostgreSQL for: $*" >&2
  exec "$@"
fi

# PostgreSQL refuses to run as root: then its own user runs it.
as_owner=()
[ "$(id -u)" -eq 0 ] && as_owner=(runuser -u postgres --)

cluster=$(mktemp -d "${TMPDIR:-/tmp}/longdraw-postgres-XXXXXX")
stop_cluster() {
  if [ -f "$cluster/data/postmaster.pid" ]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$cluster/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$cluster"
}
trap stop_cluster EXIT
trap 'exit 130' INT TERM
[ ${#as_owner[@]} -gt 0 ] && chown postgres: "$cluster"

# No TCP at all: the port only names the socket in the cluster's folder; a random one still keeps two runs'
# shared-memory keys apart.
port=$((20000 + RANDOM % 40000))
"${as_owner[@]}" "$bin/initdb" -D "$cluster/data" -A trust -U test --no-sync >"$cluster/initdb.log" 2>&1 ||
  { cat "$cluster/initdb.log" >&2; exit 1; }
if ! "${as_owner[@]}" "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w \
    -o "-p $port -k $cluster -c listen_addresses=''" start >/dev/null; then
  cat "$cluster/server.log" >&2
  exit 1
fi

export LONGDRAW_TEST_POSTGRES="postgresql://test@/postgres?host=$cluster&port=$port"
set +e
"$@"
status=$?
set -e
exit $status
