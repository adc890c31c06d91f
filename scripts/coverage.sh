#!/usr/bin/env bash
# scripts/coverage.sh [--e2e]
#
# The coverage map: what of the client's code (source/) the tests run. Builds the unit programs
# (with --e2e everything, the client among it) with GCC's coverage counts into BUILD_DIR-coverage,
# runs every unit program under Wine (with --e2e the end-to-end tests as well, on Xvfb, each in a
# Wine prefix of its own from the tree's pool), each writing its counts into a folder of its own,
# and writes into coverage/ of the checkout:
#   html/index.html   gcovr's report, by folder and file down to the lines;
#   unentered.txt     by folder, the functions of source/ that no test enters (with --e2e, those
#                     that only the end-to-end tests enter as well), after each folder's figures;
#   unit-lines.json   for each file of source/, the lines that a unit test runs and the programs
#                     that run each, with the file's functions (scripts/mutation-sweep.sh reads it).
# Prints the figures by folder. They are a map, never a target: no check reads them.
# Exit status: 0 when the map was written (a failing test is named, and its counts are taken as
# they are), 1 when it could not be made.
set -euo pipefail
source "$(dirname "$0")/report-failure.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
source "$root/scripts/build-tree.sh"
source "$root/scripts/xvfb.sh"
build=${BUILD_DIR:-$root/build}-coverage
out=$root/coverage

e2e=
case "${1:-}" in
  --e2e) e2e=1 ;;
  "") ;;
  *) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 1 ;;
esac
command -v gcovr >/dev/null || { echo "coverage: gcovr is missing: run scripts/setup.sh" >&2; exit 1; }
gcov=$VELTOR_ARCH-w64-mingw32-gcov
start=$EPOCHREALTIME

# The end-to-end tests need the client, the probe and the Steam stand-in as well.
target=unit_tests
[ -z "$e2e" ] || target="unit_tests Veltor winprobe steam_api_stub"
echo "coverage: building $build"
build_tree "$build" "$VELTOR_ARCH" "$target" -DVELTOR_COVERAGE=ON -DVELTOR_LINE_TABLES_ONLY=ON
build=$(realpath "$build")

# Counts are added to those already written: each run starts from none. A program writes its
# counts where the object file lies (an absolute path of the build tree) below GCOV_PREFIX, which
# each test gets a folder of its own for (tests/CMakeLists.txt); the tree's own path is cut off.
counts=$build/counts
rm -rf "$counts" "$out/html"
mkdir -p "$counts" "$out/html"
export GCOV_PREFIX_STRIP
GCOV_PREFIX_STRIP=$(tr -cd / <<<"$build" | wc -c)

veltor_wine_prefix
[ -n "$e2e" ] && veltor_wine_pool "$build/wine-pool" "$(nproc)"
veltor_start_xvfb
cleanup() {
  wineserver -k 2>/dev/null || true
  local prefix
  for prefix in "$build"/wine-pool/*/; do
    [ -d "$prefix" ] && { WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; }
  done
  veltor_stop_xvfb
}
trap cleanup EXIT
veltor_warm_wineserver

failed=()
# run_tests LABEL: runs the tests of a CTest label, noting those that failed.
run_tests() {
  local log=$counts/$1.log
  echo "coverage: running the $1 tests"
  ctest --test-dir "$build" -L "^$1\$" -j"$(nproc)" --output-on-failure >"$log" 2>&1 || true
  mapfile -t -O ${#failed[@]} failed < <(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$log")
  grep -E '^[0-9]+% tests passed' "$log" || true
}
run_tests unit
[ -n "$e2e" ] && run_tests e2e
ran=$EPOCHREALTIME

# with_notes FOLDER: puts beside each counts file below FOLDER the notes that the compiler wrote
# beside its object (a hard link), which gcov reads with it.
with_notes() {
  local data
  while read -r data; do
    ln -f "$build/CMakeFiles/${data#*/CMakeFiles/}" "$data" 2>/dev/null || true
  done < <(find "$1" -name '*.gcda' | sed 's/\.gcda$/.gcno/')
}
# report FOLDER JSON: gcovr's figures of the counts in FOLDER, for the files of source/.
# gcovr runs gcov in the folder it starts in, whose .gcov files an interrupted run leaves behind:
# it starts in the counts' own folder.
report() {
  (cd "$counts" && gcovr --root "$root" --filter "$root/source/" --gcov-executable "$gcov" \
    --gcov-ignore-parse-errors -j"$(nproc)" --json "$2" "$1" >/dev/null 2>>"$counts/gcovr.log")
}
echo "coverage: reading the counts"
mkdir -p "$counts/json" "$counts/notes"
# Every compiled line, run or not: the notes alone.
(cd "$build" && find CMakeFiles -name '*.gcno' -print0 | xargs -0 cp --parents -l -t "$counts/notes")
report "$counts/notes" "$counts/json/notes.json"
unit_reports=()
while read -r program; do
  name=${program#unit/}
  name=${name//\//_}
  [ -d "$counts/unit/$name" ] || { echo "coverage: $program wrote no counts"; continue; }
  with_notes "$counts/unit/$name"
  report "$counts/unit/$name" "$counts/json/$name.json"
  unit_reports+=("$program=$counts/json/$name.json")
done < <(ctest --test-dir "$build" -N -L '^unit$' | sed -n 's/^ *Test *#[0-9]*: //p')
e2e_report=()
if [ -n "$e2e" ]; then
  with_notes "$counts/e2e"
  report "$counts/e2e" "$counts/json/e2e.json"
  e2e_report=(--e2e "$counts/json/e2e.json")
fi

tracefiles=()
for file in "$counts"/json/*.json; do tracefiles+=(--add-tracefile "$file"); done
gcovr --root "$root" "${tracefiles[@]}" --html-details "$out/html/index.html" \
  --html-title "Veltor: what the tests run" >/dev/null
/usr/bin/python3 "$root/tools/coveragemap.py" --root "$root" --notes "$counts/json/notes.json" \
  --unit "${unit_reports[@]}" "${e2e_report[@]}" --lines "$out/unit-lines.json" \
  --unentered "$out/unentered.txt"

if [ ${#failed[@]} -gt 0 ]; then
  echo "coverage: these tests failed (their counts are taken as they are):"
  printf '  %s\n' "${failed[@]}"
fi
awk -v start="$start" -v ran="$ran" -v end="$EPOCHREALTIME" \
  'BEGIN { printf "coverage: %.0f s (building and running %.0f s, reading the counts %.0f s)\n", end - start, ran - start, end - ran }'
echo "coverage: the report is $out/html/index.html; the list of unentered functions $out/unentered.txt"
