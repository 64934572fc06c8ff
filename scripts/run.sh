#!/usr/bin/env bash
# Builds the program and its installation data, then starts it.
#
# The maker's service is not reachable here: by default the program runs
# beside the local stand-in service with the sample ports, through a per-run
# copy of the installation settings that points at it; the stand-in stops
# when the program ends. --service URL uses another service instead.
# Without a display the program runs under Xvfb, saves a picture of its main
# window into the build folder and ends.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

service=""
arguments=()
while [ $# -gt 0 ]; do
  case "$1" in
    --service) service="${2:?--service needs an address}"; shift 2 ;;
    --service=*) service="${1#--service=}"; shift ;;
    *) arguments+=("$1"); shift ;;
  esac
done

bash "$root/scripts/install-deps.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDISTANCE_TESTS=OFF -DDISTANCE_STANDIN=ON >/dev/null
cmake --build "$build"
bin="$build/bin"

run="$(mktemp -d)"
standin=""
cleanup() {
  if [ -n "$standin" ]; then
    kill "$standin" 2>/dev/null || true
    wait "$standin" 2>/dev/null || true
  fi
  rm -rf "$run"
}
trap cleanup EXIT

if [ -z "$service" ]; then
  "$bin/distance-standin" --installation "$bin/installation.ini" --ports "$root/data/ports" >"$run/standin.out" &
  standin=$!
  for _ in $(seq 100); do
    port="$(head -n 1 "$run/standin.out" 2>/dev/null || true)"
    [ -n "$port" ] && break
    sleep 0.1
  done
  if [ -z "${port:-}" ]; then
    echo "run: the local stand-in service did not start" >&2
    exit 1
  fi
  service="http://127.0.0.1:$port"
  echo "run: the local stand-in service answers at $service (user captain, password harbour)"
fi

# The per-run settings: every service host is the chosen service; the
# installer stays the one beside the program.
sed -E \
  -e "/^\[Addresses\]/,/^\[/ s#^(MainServer|AlterServer|CompanyServer|API|CompanyAPI|FileHost)=.*#\1=$service#" \
  -e "/^\[Updates\]/,/^\[/ s#^Installer=([^/].*)#Installer=$bin/\1#" \
  "$bin/installation.ini" >"$run/installation.ini"
export DISTANCE_INSTALLATION="$run/installation.ini"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$bin/distance" "${arguments[@]}"
  exit $?
fi

picture="$build/distance-main-window.png"
rm -f "$picture"
echo "run: no display; starting the program under Xvfb"
# Nobody can answer a message box on the virtual screen: give up after a while.
status=0
# The sample user signs in as a person would, so the picture shows the signed-in window.
sign_in_as=()
[ -n "$standin" ] && sign_in_as=(DISTANCE_SIGN_IN_AS="captain:harbour")
env "${sign_in_as[@]}" DISTANCE_SCREENSHOT="$picture" timeout 300 xvfb-run -a -s "-screen 0 1280x800x24" "$bin/distance" "${arguments[@]}" || status=$?
if [ ! -f "$picture" ]; then
  echo "run: the program wrote no picture of its main window (exit status $status)" >&2
  exit 1
fi
echo "run: the main window is saved in $picture"
