#!/usr/bin/env bash
# Builds everything with the sanitizers and runs every test suite.
# Extra arguments go to ctest (for example: -L geodesy).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

build="$root/build-tests"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDISTANCE_SANITIZE=ON -DDISTANCE_TESTS=ON >/dev/null
cmake --build "$build"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
cd "$build"
ctest --output-on-failure --no-tests=error -j 8 "$@"
