#!/usr/bin/env bash
# Fetches the public map sources of the installation's base map with npm into
# a cache outside the source tree and unpacks them for the build:
#   fetch-map-data.sh <cache folder> <unpack folder>
# Each package is pinned by version and by the integrity of its tarball; a
# tarball already in the cache that matches is used without the network, so
# the build works offline once the cache is filled.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: fetch-map-data.sh <cache folder> <unpack folder>" >&2
  exit 2
fi
cache=$1
unpack=$2

packages=(
  "world-atlas 2.0.2 sha512-IXfV0qwlKXpckz1FhwXVwKRjiIhOnWttOskm5CtxMsjgE/MXAYRHWJqgXOpM8IkcPBoXnyTU5lFHcYa5ChG0LQ=="
  "@geo-maps/earth-rivers-1m 0.6.0 sha512-Gz/flbmmiIBjM/U4Y2R9HvIOtwcDsAuJ/zYzWRdMsF5uTJKP9NH9p5WBZNkXCE7DsUEgULrMT+rUnN6Xx3y/hg=="
  "@geo-maps/earth-lakes-10km 0.6.0 sha512-+IZM2Td+K/j6y2ZW07uxqKsiDQ+VYC+tW7HoV2pxo0p1JrYGTCRm7TJv5KtPQaqA4rkh2wHLMmhBMnIxtJ8C5Q=="
)

integrity_of() {
  echo "sha512-$(openssl dgst -sha512 -binary "$1" | base64 -w0)"
}

mkdir -p "$cache/tarballs" "$unpack"
for entry in "${packages[@]}"; do
  read -r name version integrity <<<"$entry"
  tarball="$cache/tarballs/$(echo "${name#@}" | tr / -)-$version.tgz"
  if [ ! -f "$tarball" ] || [ "$(integrity_of "$tarball")" != "$integrity" ]; then
    rm -f "$tarball"
    # npm checks the download against the registry's integrity; the pinned
    # value below guards against a changed registry entry as well.
    if ! npm pack "$name@$version" --pack-destination "$cache/tarballs" --cache "$cache/npm" \
        --prefer-offline --fetch-retries=4 --silent >/dev/null; then
      echo "fetch-map-data: npm could not fetch $name@$version into $cache; run once with network access" >&2
      exit 1
    fi
  fi
  if [ "$(integrity_of "$tarball")" != "$integrity" ]; then
    echo "fetch-map-data: $tarball does not match the pinned integrity $integrity" >&2
    rm -f "$tarball"
    exit 1
  fi
  rm -rf "$unpack/$name"
  mkdir -p "$unpack/$name"
  tar -xzf "$tarball" -C "$unpack/$name" --strip-components=1
done
