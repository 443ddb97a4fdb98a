#!/usr/bin/env bash
# Builds everything and runs every test on both database engines.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash scripts/build.sh
build=${BUILD_DIR:-build}

# The cluster lives for this run only and is stopped whatever the outcome.
pgdir=$(mktemp -d /tmp/agency-pg.XXXXXX)
trap 'bash "$here/scripts/pg-cluster.sh" stop "$pgdir"' EXIT
# A missing PostgreSQL fails the run here: no engine is ever skipped. Page
# checksums on, so the integrity checks after the crash rounds read them too.
envlines=$(AGENCY_PG_INITDB_OPTIONS=--data-checksums bash scripts/pg-cluster.sh start "$pgdir")
while IFS= read -r line; do export "$line"; done <<<"$envlines"

export QT_QPA_PLATFORM=offscreen
export AGENCY_TEST_ENGINES=${AGENCY_TEST_ENGINES:-sqlite,postgres}
ctest --test-dir "$build" --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
