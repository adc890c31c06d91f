#!/usr/bin/env bash
# scripts/break-check.sh FILE 'ORIGINAL' 'REPLACEMENT' [TEST PROGRAM...]
#
# Shows whether the unit tests notice a one-line change: builds the unit programs of the
# undefined-behaviour tree (BUILD_DIR-ubsan, made by `scripts/build.sh --ubsan`) as they are,
# replaces ORIGINAL by REPLACEMENT in FILE (ORIGINAL must stand on exactly one line of it), builds
# again, runs the programs the change relinked (or the programs named: test_source, source/windows/game,
# unit/source/driver...) and prints the tests that failed, or that none did. FILE is restored
# whatever happens, with a fresh time so that the next build compiles it again.
# Exit status: 0 when a test failed (the change was caught), 1 when none did, 2 when the check
# could not be made (usage, no such line, a build that failed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}-ubsan

usage() {
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
[ $# -ge 3 ] || usage
file=$1 original=$2 replacement=$3
shift 3
[ -f "$file" ] || file=$root/$file
[ -f "$file" ] || { echo "break-check: no file $1" >&2; exit 2; }
[ -f "$build/CMakeCache.txt" ] || { echo "break-check: build $build first (scripts/build.sh --ubsan)" >&2; exit 2; }

matches=$(grep -cF -- "$original" "$file" || true)
if [ "$matches" != 1 ]; then
  echo "break-check: '$original' stands on $matches lines of $file; it must stand on one" >&2
  exit 2
fi
line=$(grep -nF -- "$original" "$file" | cut -d: -f1)

# Program names as the build knows them (test_source_windows_game) and as CTest does
# (unit/source/windows/game).
target_of() {
  local name=${1#unit/}
  name=${name#test_}
  name=${name%.exe}
  echo "test_${name//\//_}"
}
ctest_of() {
  local name=${1#test_}
  [ "$name" = source ] && { echo unit/source; return; }
  echo "unit/source/${name#source_}" | sed 's#_#/#g'
}
named=()
for program in "$@"; do named+=("$(target_of "$program")"); done
targets=("${named[@]}")
[ ${#targets[@]} -eq 0 ] && targets=(unit_tests)

build_programs() { cmake --build "$build" --target "${targets[@]}" -- -j"$(nproc)" >"$logs/build.log" 2>&1; }
stamps() { find "$build" -maxdepth 1 -name 'test_*.exe' -printf '%f %T@\n' | sort; }

logs=$(mktemp -d)
backup=$logs/original
cp "$file" "$backup"
restore() {
  # Written over, not moved back: the file keeps its inode and gets a fresh time.
  cat "$backup" >"$file"
  [ -n "${VELTOR_XVFB_PID:-}" ] && { wineserver -k 2>/dev/null || true; veltor_stop_xvfb; }
  rm -rf "$logs"
}
trap restore EXIT
trap 'exit 130' INT TERM HUP

echo "break-check: building the unit programs as they are"
build_programs || { cat "$logs/build.log" >&2; echo "break-check: the tree does not build unchanged" >&2; exit 2; }
stamps >"$logs/before"

awk -v n="$line" -v from="$original" -v to="$replacement" '
  NR == n { i = index($0, from); $0 = substr($0, 1, i - 1) to substr($0, i + length(from)) }
  { print }' "$backup" >"$file"
echo "break-check: $file:$line now reads:"
sed -n "${line}p" "$file"
build_programs || {
  grep -E 'error|Error' "$logs/build.log" | head -20 >&2
  echo "break-check: the changed tree does not build" >&2
  exit 2
}
stamps >"$logs/after"

programs=()
if [ ${#named[@]} -gt 0 ]; then
  for target in "${named[@]}"; do programs+=("$(ctest_of "$target")"); done
else
  while read -r exe _; do
    programs+=("$(ctest_of "${exe%.exe}")")
  done < <(comm -13 "$logs/before" "$logs/after")
fi
if [ ${#programs[@]} -eq 0 ]; then
  echo "break-check: the change relinked no unit program; name the programs to run" >&2
  exit 2
fi

source "$root/scripts/wine-env.sh"
source "$root/scripts/xvfb.sh"
veltor_wine_prefix
veltor_start_xvfb
wineserver -p 9>&- </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

pattern=$(printf '%s|' "${programs[@]}")
echo "break-check: running ${programs[*]}"
status=0
ctest --test-dir "$build" -R "^(${pattern%|})\$" -j"$(nproc)" --output-on-failure >"$logs/tests.log" 2>&1 || status=$?
failures=$(tr -d '\r' <"$logs/tests.log" | grep -E '^\[  FAILED  \] [^ ]+\.[^ ]+' | awk '{ print $4 }' | sort -u || true)
if [ -n "$failures" ]; then
  echo "break-check: caught; these tests failed:"
  echo "$failures" | sed 's/^/  /'
  exit 0
fi
if [ "$status" -ne 0 ]; then
  echo "break-check: caught; a program ended without a test's verdict (a trap or a crash):"
  grep -E 'Failed|Exception|Illegal|Timeout' "$logs/tests.log" | sed 's/^/  /'
  exit 0
fi
echo "break-check: NOT caught; every test of ${programs[*]} passed"
exit 1
