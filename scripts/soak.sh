#!/usr/bin/env bash
# Soak run: scripts/soak.sh [MINUTES] [--storm] [--engine OpenGL|DirectX]
# Installs what is missing, builds, generates the sample data into run/soak/ and starts the fake
# game server with its sample world (with --storm: the storm of persons appearing, leaving,
# stepping, teleporting and dying, the player moved across floors by the server), then the client
# headless on a private Xvfb, logged in through the login window as "tester" with "secret". For
# MINUTES (default 30) the player walks about with keys in every direction and clicks on the
# field. Prints every minute the server messages the client handled per second and its frames per
# second, and its working set at the start, every five minutes and at the end. Exits non-zero,
# saying why, when the client crashed, showed a message box or lost its connection; the client's
# output is run/soak/client.log and the server's transcript run/soak/server.jsonl.
set -euo pipefail
source "$(dirname "$0")/report-failure.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
usage() { echo "usage: scripts/soak.sh [MINUTES] [--storm] [--engine OpenGL|DirectX]" >&2; exit 2; }
minutes=30
options=()
while [ $# -gt 0 ]; do
  case $1 in
    --storm) options+=(--storm) ;;
    --engine) [ $# -ge 2 ] || usage; options+=(--engine "$2"); shift ;;
    ''|*[!0-9.]*) usage ;;
    *) minutes=$1 ;;
  esac
  shift
done

"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
soak_dir=$root/run/soak
rm -rf "$soak_dir"
/usr/bin/python3 "$root/tools/datagen/generate.py" "$soak_dir"
# A prefix of its own: the tests and checks run meanwhile in this checkout end the checkout
# prefix's wineserver, and every program it serves, when they finish.
export WINEPREFIX=$build/soak-prefix
source "$root/scripts/wine-env.sh"
veltor_wine_prefix
# Without DISPLAY the harness runs the client on a private Xvfb of its own.
env -u DISPLAY PYTHONPATH="$root/tools" VELTOR_EXE="$build/Veltor.exe" \
  VELTOR_WINPROBE="$build/tools/winprobe/winprobe.exe" \
  /usr/bin/python3 -m harness.soak "$soak_dir" "$minutes" "${options[@]}"
