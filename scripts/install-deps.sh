#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking need.
# Idempotent: does nothing (and prints nothing) when every package is present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6svg6-dev libgl-dev
  zlib1g-dev libssl-dev openssl libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev
  libcpp-httplib-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgeographiclib-dev
  xvfb xauth xdg-utils
  gdal-bin libshp-dev
  linux-perf
  clang-format-14
  fonts-roboto fonts-liberation2
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# npm fetches the public map data; a Node.js installed from elsewhere that
# brings its own npm is used as it is.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: these packages are missing and root is needed to install them: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
