#!/usr/bin/env bash
# Installs what is missing, configures and builds. Extra arguments go to the build (e.g. --target agency).
# A build folder configured before keeps its options (sanitize.sh and fuzz.sh configure their own).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" "$@"
