#!/usr/bin/env bash
# Builds everything and runs the agency benchmark on both database engines;
# it prints one table of ratios, then the query plans. Arguments go to
# bench_agency (e.g. --small, --houses 20000, --rounds 3).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash scripts/build.sh
build=${BUILD_DIR:-build}

# The cluster lives for this run only and is stopped whatever the outcome.
pgdir=$(mktemp -d /tmp/agency-pg.XXXXXX)
trap 'bash "$here/scripts/pg-cluster.sh" stop "$pgdir"' EXIT
envlines=$(bash scripts/pg-cluster.sh start "$pgdir")
while IFS= read -r line; do export "$line"; done <<<"$envlines"

export QT_QPA_PLATFORM=offscreen
"$build/bench/bench_agency" --engine both "$@"
# The report engine's figures do not depend on the database engine.
if [[ " $* " == *" --small "* ]]; then
  "$build/bench/bench_reports" --small
else
  "$build/bench/bench_reports"
fi
