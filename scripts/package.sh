#!/usr/bin/env bash
# Builds the Debian package of agency and sqlwizard (CPack, dependencies
# computed by dpkg-shlibdeps) in its own release build folder, and prints the
# package's path. Install it with: sudo apt-get install ./agency_*.deb
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh
build=${PACKAGE_BUILD_DIR:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
rm -f "$build"/agency_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$here/$build"/agency_*.deb
