#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the tree's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter="${CLANG_FORMAT:-clang-format-14}"
if ! command -v "$formatter" >/dev/null 2>&1; then
  echo "check-format: $formatter is missing: scripts/install-deps.sh installs it" >&2
  exit 1
fi
git ls-files -z -- '*.cpp' '*.h' | xargs -0 "$formatter" --dry-run --Werror --style=file
