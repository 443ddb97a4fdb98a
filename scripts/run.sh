#!/usr/bin/env bash
# Builds agency and starts it on the embedded database.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/build.sh" --target agency
exec "$here/${BUILD_DIR:-build}/bin/agency" "$@"
