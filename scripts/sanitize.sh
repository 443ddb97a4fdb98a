#!/usr/bin/env bash
# Builds the tree with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ and runs the tests there on both database engines, as
# run-tests.sh does. A finding aborts its test program, which fails the run.
# Extra arguments go to ctest (e.g. -L 'core|data|operations', -R tst_houses).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
source scripts/sanitizers.sh

export BUILD_DIR=${SANITIZE_BUILD_DIR:-build-asan}
cmake -S . -B "$BUILD_DIR" "${clang_cmake_args[@]}" -DAGENCY_SANITIZE=ON >/dev/null
exec bash scripts/run-tests.sh "$@"
