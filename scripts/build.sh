#!/usr/bin/env bash
# Configures and builds the client, its tests and tools into BUILD_DIR (default build/), for the
# architecture the tests run on here (scripts/wine-env.sh). When that is not the client's own
# 32-bit target, the 32-bit client is built as well, into BUILD_DIR-i686. With --ubsan, the tree
# the test command runs everything from is built instead of BUILD_DIR: BUILD_DIR-ubsan, the
# same programs with undefined-behaviour traps.
set -euo pipefail
source "$(dirname "$0")/report-failure.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
build=${BUILD_DIR:-$root/build}
source "$root/scripts/build-tree.sh"

# The trees the tests run from carry line tables only as debug information; the 32-bit client
# is built as shipped, with full debug information. The test command builds one tree of the
# tests' architecture, not two: every test runs with the traps, the end-to-end tests' client too.
if [ "${1:-}" = --ubsan ]; then
  build_tree "$build-ubsan" "$VELTOR_ARCH" "" "${VELTOR_UBSAN_OPTIONS[@]}"
else
  build_tree "$build" "$VELTOR_ARCH" "" -DVELTOR_LINE_TABLES_ONLY=ON
fi
if [ "$VELTOR_ARCH" != i686 ]; then
  build_tree "$build-i686" i686 Veltor
fi
