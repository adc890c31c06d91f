#!/usr/bin/env bash
# Runs every check and test: installs what is missing; checks the layout (scripts/check-format.sh)
# and the layers' includes (scripts/check-includes.sh); builds the client, its tests and tools
# with undefined-behaviour traps (BUILD_DIR-ubsan) and the 32-bit client; then runs with CTest,
# from that build, the unit tests (GoogleTest under Wine) and the fuzz targets, the test tools'
# checks, then the end-to-end tests (the real client against the fake server), side by side,
# each on its own Xvfb and in its own Wine prefix from a pool made here. Every step runs even when an earlier one failed, except
# what needs a build that failed; the run ends with each step's wall time and the five slowest
# tests, names the failed steps, and exits non-zero if any failed. Extra arguments go to every
# ctest run (for example -R unit/).
set -euo pipefail
source "$(dirname "$0")/report-failure.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}-ubsan
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

failed=()
timings=()
# timed NAME COMMAND...: runs COMMAND and notes its wall time under NAME for the closing figures.
timed() {
  local name=$1 start=$EPOCHREALTIME status=0
  shift
  "$@" || status=$?
  timings+=("$(awk -v from="$start" -v to="$EPOCHREALTIME" -v name="$name" \
    'BEGIN { printf "%7.1f s  %s", to - from, name }')")
  return "$status"
}
# step NAME COMMAND...: runs COMMAND, timed, and notes NAME when it fails.
step() {
  local name=$1
  timed "$@" || { echo "test: $name failed" >&2; failed+=("$name"); }
}
# logged_ctest LOG ARGUMENT...: CTest, its output kept in LOG as well.
logged_ctest() {
  local log=$1
  shift
  ctest "$@" 2>&1 | tee "$log"
}
# The closing figures: each step's wall time and the five slowest tests of the CTest runs.
figures() {
  echo "test: wall time of each step, on $(nproc) cores"
  printf '%s\n' "${timings[@]}"
  echo "test: the five slowest tests"
  awk '/ Test +#[0-9]+: / && $NF == "sec" {
      for (i = 1; i < NF; i++) if ($i ~ /^#[0-9]+:$/) name = $(i + 1)
      printf "%7.1f s  %s\n", $(NF - 1), name
    }' "$logs"/*.log 2>/dev/null | sort -rn | head -5 || true
}

timed "setup" "$root/scripts/setup.sh"
source "$root/scripts/wine-env.sh"
source "$root/scripts/xvfb.sh"
# The unit tests' prefix, and one prefix per end-to-end test that runs at a time: each of those
# tests claims one, with a wineserver and a screen of its own (tools/harness/prefixes.py). Made
# beside the checks and builds: Wine mostly waits meanwhile.
wine_setup() {
  veltor_wine_prefix
  veltor_wine_pool "$build/wine-pool" "$(nproc)"
}
wine_setup >"$logs/wine-setup.log" 2>&1 &
wine_maker=$!
wine_ready() { wait "$wine_maker" || { cat "$logs/wine-setup.log" >&2; return 1; }; }
step "format check" "$root/scripts/check-format.sh"
step "include check" "$root/scripts/check-includes.sh"
timed "builds" "$root/scripts/build.sh" --ubsan || {
  echo "test: the build failed" >&2
  figures
  exit 1
}
step "Wine prefixes (the wait for them after the builds)" wine_ready
# Tests always get their own screen, so nothing appears on the user's display.
veltor_start_xvfb
cleanup() {
  wineserver -k 2>/dev/null || true
  local prefix
  for prefix in "$build"/wine-pool/*/; do WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; done
  veltor_stop_xvfb
  rm -rf "$logs"
}
trap cleanup EXIT
# One warm wineserver for the unit tests.
veltor_warm_wineserver

# A failed check stops the program with an illegal instruction; addr2line names its source line:
# $VELTOR_ARCH-w64-mingw32-addr2line -f -C -i -e BUILD_DIR-ubsan/PROGRAM.exe ADDRESS
# The same build runs the fuzz harness: each target replays its seeds and saved inputs, then a
# fixed number of mutated inputs from a fixed seed (scripts/fuzz.sh runs them longer).
step "unit tests and fuzz targets ($build)" \
  logged_ctest "$logs/units.log" --test-dir "$build" -L 'unit|fuzz' --output-on-failure \
  -j"$(nproc)" "$@"
# The fuzz targets' summary lines: inputs run and failures per target.
grep -ah '^fuzz .* failures' "$build/Testing/Temporary/LastTest.log" 2>/dev/null | tr -d '\r' |
  sort | awk '{ print; failures += $(NF - 1) } / inputs run /{ n++; runs += $7 }
    END { if (n) printf "fuzz: %d targets, %d mutated inputs run, %d failures\n", n, runs, failures }' || true
step "test tools' checks ($build)" \
  logged_ctest "$logs/tools.log" --test-dir "$build" -L tools --output-on-failure -j"$(nproc)" "$@"
step "end-to-end tests ($build)" \
  logged_ctest "$logs/e2e.log" --test-dir "$build" -L e2e --output-on-failure -j"$(nproc)" "$@"

figures
if [ ${#failed[@]} -gt 0 ]; then
  printf 'test: FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
