# Sourced by the scripts that build: build_tree, which configures and builds a tree of the checkout
# this file lies in, through ccache where installed.
veltor_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Paths relative to the checkout, so that several work trees share ccache's objects.
export CCACHE_BASEDIR=$veltor_root CCACHE_NOHASHDIR=1
# The unit tests' precompiled header is cached as well (ccache needs leave to trust it).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# The CMake options of the tree the tests run from (BUILD_DIR-ubsan): undefined-behaviour traps,
# and line tables only as debug information.
VELTOR_UBSAN_OPTIONS=(-DVELTOR_UBSAN=ON -DVELTOR_LINE_TABLES_ONLY=ON)

# build_tree DIR ARCH [TARGETS [OPTION...]]: configures DIR once for ARCH with the CMake OPTIONs
# and builds TARGETS (names apart by spaces; default all); exits when the build fails.
build_tree() {
  local dir=$1 arch=$2 toolchain=$veltor_root/cmake/toolchain-mingw32.cmake options=("${@:4}")
  [ "$arch" = x86_64 ] && toolchain=$veltor_root/cmake/toolchain-mingw64.cmake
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
    cmake -S "$veltor_root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${launcher[@]}" \
      "${options[@]}" >/dev/null
  fi
  local names target=()
  read -ra names <<<"${3:-}"
  [ ${#names[@]} -gt 0 ] && target=(--target "${names[@]}")
  cmake --build "$dir" "${target[@]}" -- -j"$(nproc)" | grep -vE '^\[[0-9]+/[0-9]+\] (Building|Linking)' || true
  # Fails loudly when the build above did not finish.
  cmake --build "$dir" "${target[@]}" >/dev/null || { echo "build: $dir ($arch) failed" >&2; exit 1; }
}
