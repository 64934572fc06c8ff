#!/usr/bin/env bash
# Builds the program and its installation data, then starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDISTANCE_TESTS=OFF >/dev/null
cmake --build "$build"

if [ ! -x "$build/bin/distance" ]; then
  echo "The libraries and installation data are built in $build; the desktop program itself is not built yet."
  exit 0
fi
exec "$build/bin/distance" "$@"
