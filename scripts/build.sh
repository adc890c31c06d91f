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
# Paths relative to the checkout, so that several work trees share ccache's objects.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
# The unit tests' precompiled header is cached as well (ccache needs leave to trust it).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# build_tree DIR ARCH [TARGET [OPTION...]]: configures DIR once for ARCH with the CMake OPTIONs
# and builds TARGET (default all).
build_tree() {
  local dir=$1 arch=$2 toolchain=$root/cmake/toolchain-mingw32.cmake options=("${@:4}")
  [ "$arch" = x86_64 ] && toolchain=$root/cmake/toolchain-mingw64.cmake
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q "CMAKE_TOOLCHAIN_FILE:.*=$toolchain\$" "$dir/CMakeCache.txt"; then
    echo "build: $dir was configured for another architecture; configuring it anew"
    rm -rf "$dir"
  fi
  # ccache, where installed (scripts/setup.sh installs it), lets several work trees and later
  # runs share their compiled objects; a tree configured before it was installed takes it up.
  local launcher=()
  if command -v ccache >/dev/null &&
    ! grep -q '^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=ccache$' "$dir/CMakeCache.txt" 2>/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  if [ ! -f "$dir/CMakeCache.txt" ] || [ ${#launcher[@]} -gt 0 ]; then
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${launcher[@]}" \
      "${options[@]}" >/dev/null
  fi
  local target=()
  [ -n "${3:-}" ] && target=(--target "$3")
  cmake --build "$dir" "${target[@]}" -- -j"$(nproc)" | grep -vE '^\[[0-9]+/[0-9]+\] (Building|Linking)' || true
  # Fails loudly when the build above did not finish.
  cmake --build "$dir" "${target[@]}" >/dev/null || { echo "build: $dir ($arch) failed" >&2; exit 1; }
}

# The trees the tests run from carry line tables only as debug information; the 32-bit client
# is built as shipped, with full debug information. The test command builds one tree of the
# tests' architecture, not two: every test runs with the traps, the end-to-end tests' client too.
if [ "${1:-}" = --ubsan ]; then
  build_tree "$build-ubsan" "$VELTOR_ARCH" "" -DVELTOR_UBSAN=ON -DVELTOR_LINE_TABLES_ONLY=ON
else
  build_tree "$build" "$VELTOR_ARCH" "" -DVELTOR_LINE_TABLES_ONLY=ON
fi
if [ "$VELTOR_ARCH" != i686 ]; then
  build_tree "$build-i686" i686 Veltor
fi
