#!/usr/bin/env bash
# Builds everything and runs the agency benchmark on both database engines;
# it prints one table of ratios, then the query plans. Arguments go to
# bench_agency (e.g. --small, --houses 20000, --rounds 3).
#   bench.sh --workstations [args]   the many-workstations simulator instead
#                                     (args go to bench_workstations)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash scripts/build.sh
build=${BUILD_DIR:-build}

workstations=0
if [ "${1:-}" = "--workstations" ]; then
  workstations=1
  shift
  # A server set up as an agency chain would run it: durable commits, room
  # for every workstation's connection, a quarter of a small server's memory.
  export AGENCY_PG_OPTIONS="-c fsync=on -c synchronous_commit=on -c full_page_writes=on -c max_connections=300 -c shared_buffers=1GB"
fi

# The cluster lives for this run only and is stopped whatever the outcome.
pgdir=$(mktemp -d /tmp/agency-pg.XXXXXX)
trap 'bash "$here/scripts/pg-cluster.sh" stop "$pgdir"' EXIT
envlines=$(bash scripts/pg-cluster.sh start "$pgdir")
while IFS= read -r line; do export "$line"; done <<<"$envlines"

export QT_QPA_PLATFORM=offscreen
if [ "$workstations" = 1 ]; then
  "$build/bench/bench_workstations" "$@"
  exit
fi
"$build/bench/bench_agency" --engine both "$@"
# The report engine's figures do not depend on the database engine.
if [[ " $* " == *" --small "* ]]; then
  "$build/bench/bench_reports" --small
else
  "$build/bench/bench_reports"
fi
