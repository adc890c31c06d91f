#!/usr/bin/env bash
# scripts/break-check.sh FILE 'ORIGINAL' 'REPLACEMENT' [TEST PROGRAM...]
#
# Shows whether the unit tests notice a one-line change. Builds the unit programs of the
# undefined-behaviour tree (BUILD_DIR-ubsan, made by `scripts/build.sh --ubsan`) as they are,
# replaces ORIGINAL by REPLACEMENT in FILE (ORIGINAL must stand exactly once in it, on one line),
# builds again and runs the programs the change relinked, or the programs named
# (unit/source/windows/game, source/windows/game or test_source_windows_game). The tests that
# failed are run once more without the change: only those that then pass count.
# FILE is restored whatever happens, as it was (uncommitted changes included) and with a fresh
# time, and the programs are built again from it; a check killed outright is undone by the next.
# Exit status: 0 when a test failed through the change (it was caught), 1 when none did, 2 when
# the check could not be made (usage, no such text, a build that failed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}-ubsan

usage() {
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
[ $# -ge 3 ] && [ -n "$1" ] && [ -n "$2" ] || usage
file=$1 original=$2 replacement=$3
shift 3
[ -f "$file" ] || file=$root/$1
[ -f "$file" ] || { echo "break-check: no file $1" >&2; exit 2; }
file=$(realpath "$file")
[ -f "$build/CMakeCache.txt" ] || { echo "break-check: build $build first (scripts/build.sh --ubsan)" >&2; exit 2; }
[ "$original" != "$replacement" ] || { echo "break-check: the replacement is the original" >&2; exit 2; }

# One check at a time per build tree: they would build over each other's changes. A check that
# was killed outright left its change behind: it is undone while the file still reads as that
# check left it.
source "$root/scripts/unit-change.sh"
change_begin "$build/break-check" || exit 2

occurrences=$(ORIGINAL=$original awk '
  { line = $0; while ((i = index(line, ENVIRON["ORIGINAL"])) > 0) { n++; line = substr(line, i + 1) } }
  END { print n + 0 }' "$file")
if [ "$occurrences" != 1 ]; then
  echo "break-check: '$original' stands $occurrences times in $file; it must stand once" >&2
  exit 2
fi
line=$(grep -nF -- "$original" "$file" | cut -d: -f1)

# The unit programs: CTest's name (unit/source/windows/game) by build target (test_source_windows_game).
unit_programs "$build"
target_of() {
  local name=${1%.exe}
  name=${name#unit/}
  name=${name#tests/}
  name=${name#test_}
  name=test_${name//\//_}
  # A folder below tests/source may be named alone (windows/game).
  [ -n "${unit_program[$name]:-}" ] || [ -z "${unit_program[test_source_${name#test_}]:-}" ] ||
    name=test_source_${name#test_}
  echo "$name"
}
named=()
for program in "$@"; do
  target=$(target_of "$program")
  [ -n "${unit_program[$target]:-}" ] || { echo "break-check: no unit program $program" >&2; exit 2; }
  named+=("$target")
done
targets=("${named[@]}")
[ ${#targets[@]} -eq 0 ] && targets=(unit_tests)

logs=$(mktemp -d)
build_programs() { change_build "$build" "$logs/build.log" "${targets[@]}"; }
# build_failed WHAT: says why the build of WHAT failed and ends the check.
build_failed() {
  { grep -aE 'error|FAILED' "$logs/build.log" || tail -n 30 "$logs/build.log"; } | head -n 30 >&2 || true
  echo "break-check: $1 does not build" >&2
  exit 2
}
stamps() {
  find "$build" -maxdepth 3 -name 'test_*.exe' -not -path '*/wine-pool/*' -printf '%f %T@\n' | sort
}

finish() {
  local status=$?
  change_undo
  [ -n "${VELTOR_XVFB_PID:-}" ] && { wineserver -k 2>/dev/null || true; veltor_stop_xvfb; }
  rm -rf "$logs"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

echo "break-check: building the unit programs as they are"
build_programs || build_failed "the tree as it is"
stamps >"$logs/before"

FROM=$original TO=$replacement awk -v n="$line" '
  NR == n { i = index($0, ENVIRON["FROM"]); $0 = substr($0, 1, i - 1) ENVIRON["TO"] substr($0, i + length(ENVIRON["FROM"])) }
  { print }' "$file" >"$logs/changed"
change_make "$file" "$logs/changed"
echo "break-check: ${file#"$root"/}:$line now reads:"
sed -n "${line}p" "$file"
build_programs || build_failed "the changed tree"

programs=()
if [ ${#named[@]} -gt 0 ]; then
  for target in "${named[@]}"; do programs+=("${unit_program[$target]}"); done
else
  stamps >"$logs/after"
  while read -r exe _; do
    target=${exe%.exe}
    if [ -n "${unit_program[$target]:-}" ]; then programs+=("${unit_program[$target]}"); fi
  done < <(comm -13 "$logs/before" "$logs/after")
fi
if [ ${#programs[@]} -eq 0 ]; then
  echo "break-check: the change relinked no unit program; name the programs to run" >&2
  exit 2
fi

source "$root/scripts/wine-env.sh"
source "$root/scripts/xvfb.sh"
veltor_wine_prefix
veltor_start_xvfb 8>&-
veltor_warm_wineserver

echo "break-check: running ${programs[*]}"
unit_failures "$build" "$logs/changed" "${programs[@]}"

# Without the change the programs are built again and the failed ones run once more: a test that
# fails there too does not show the change.
change_undo
echo "break-check: file restored; building the unit programs again"
build_programs || build_failed "the restored tree"
if [ ! -s "$logs/changed" ]; then
  echo "break-check: NOT caught; every test of ${programs[*]} passed"
  exit 1
fi
mapfile -t failing < <(cut -d' ' -f1 "$logs/changed" | sort -u)
unit_failures "$build" "$logs/unchanged" "${failing[@]}"
caught=$(comm -23 "$logs/changed" "$logs/unchanged")
already=$(comm -12 "$logs/changed" "$logs/unchanged")
if [ -n "$already" ]; then
  echo "break-check: these failed without the change as well:"
  echo "$already" | sed 's/^/  /'
fi
if [ -z "$caught" ]; then
  echo "break-check: NOT caught; no test failed through the change"
  exit 1
fi
echo "break-check: caught; these tests failed through the change:"
echo "$caught" | sed 's/^/  /'
exit 0
