#!/usr/bin/env bash
# scripts/mutation-sweep.sh [--trees N] [--count K] [--seed S] [--report FILE] SOURCE...
#
# Shows which small changes to the code no unit test notices. For each SOURCE file (a whole folder
# as source/world/*.cpp), tools/mutants.py chooses up to K one-line changes (default 8) of the
# usual kinds: a comparison turned, a number or colour changed, a condition dropped, a call
# removed, two arguments swapped; on the lines that the coverage map (coverage/unit-lines.json)
# shows a unit test running, spread over the file's functions; the same seed S (default 1)
# chooses the same changes. The map is made first (scripts/coverage.sh) when it is missing or
# older than a SOURCE file.
# The changes are built and run in N work trees side by side (default half the cores): copies of
# the checkout as it is, uncommitted changes included, with a build tree with undefined-behaviour
# traps, in BUILD_DIR-mutation/; each runs in a Wine prefix claimed from the test command's pool
# (BUILD_DIR-ubsan/wine-pool). A change runs the unit programs that run its line, which stop at
# their first failing test; a test that fails without any change counts for none. Prints each
# change's outcome as it comes, then the changes no test noticed and those that do not build
# (they count as neither), and writes them with the caught ones to FILE (default
# coverage/mutation-sweep.txt). The checkout's own files are never changed; the work trees are
# removed at the end (those of a sweep killed outright, by the next). Not part of the test command.
# Exit status: 0 when the sweep was made (whatever it found), 1 when it could not be made.
set -euo pipefail
source "$(dirname "$0")/report-failure.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
source "$root/scripts/xvfb.sh"
source "$root/scripts/unit-change.sh"
sweep_dir=${BUILD_DIR:-$root/build}-mutation
# The work of one sweep: the tree every change is built in and run from (the other work trees are
# copies of it, each seen at its path by its own worker: the same paths keep ccache's objects and
# the build's own records good for all of them), the changes and their outcomes.
scratch=$sweep_dir/run
tree=$scratch/tree
mutants=$scratch/mutants.tsv

# take_change: the number of the next change to make; fails when all are taken.
take_change() {
  (
    flock 7
    local taken total
    taken=$(cat "$scratch/taken" 2>/dev/null || echo 0)
    total=$(wc -l <"$mutants")
    [ "$taken" -lt "$total" ] || exit 1
    echo $((taken + 1)) | tee "$scratch/taken"
  ) 7>"$scratch/taken.lock"
}
# time_limit PROGRAM...: seconds the programs may run with a change: four times their time
# without one, and half a minute.
time_limit() {
  printf '%s\n' "$@" | awk 'FILENAME == "-" { wanted[$1] = 1; next }
    $1 in wanted { if ($2 > longest) longest = $2 }
    END { printf "%d\n", 30 + 4 * longest }' - "$scratch/seconds"
}
# worker INDEX: makes the changes it takes, one after another, in the tree (its own copy), in the
# Wine prefix named in prefix-INDEX, and notes each outcome in results-INDEX: the change's number,
# caught, survived or unbuilt, and what tells it. Stops when the sweep has ended.
worker() {
  local index=$1 number file line kind runs before after outcome detail program
  local changed=$scratch/changed-$index log=$scratch/run-$index results=$scratch/results-$index
  local sweep=$PPID filter
  WINEPREFIX=$(cat "$scratch/prefix-$index")
  export WINEPREFIX GTEST_FAIL_FAST=1
  filter=$(cat "$scratch/filter")
  [ -z "$filter" ] || export GTEST_FILTER=-$filter
  veltor_warm_wineserver
  change_begin "$scratch/state-$index"
  trap change_undo EXIT
  trap 'exit 130' INT TERM HUP
  while kill -0 "$sweep" 2>/dev/null && number=$(take_change); do
    IFS=$'\t' read -r file line kind runs before after < <(sed -n "${number}p" "$mutants")
    AFTER=$after awk -v n="$line" 'NR == n { print ENVIRON["AFTER"]; next } { print }' \
      "$tree/$file" >"$changed"
    change_make "$tree/$file" "$changed"
    local programs=() targets=()
    IFS=, read -ra programs <<<"$runs"
    for program in "${programs[@]}"; do targets+=("$(unit_target_of "$program")"); done
    if ! change_build "$tree/build-ubsan" "$log.build" "${targets[@]}"; then
      outcome=unbuilt
      detail=$(grep -am1 'error' "$log.build" | sed "s|$tree/||" || echo "the build failed")
    else
      unit_ctest=(timeout -k 10 "$(time_limit "${programs[@]}")" ctest --stop-on-failure)
      unit_failures "$tree/build-ubsan" "$log" "${programs[@]}"
      outcome=survived detail=
      [ -s "$log" ] && outcome=caught detail=$(head -n 3 "$log" | paste -sd ';' -)
    fi
    change_undo
    printf '%s\t%s\t%s\n' "$number" "$outcome" "$detail" >>"$results"
    printf 'mutation-sweep: [%d/%d] %-8s %s:%s %s: %s\n' "$number" "$(wc -l <"$mutants")" \
      "$outcome" "$file" "$line" "$kind" "$(sed 's/^ *//' <<<"$after")"
  done
}
if [ "${1:-}" = --worker ]; then
  worker "$2"
  exit 0
fi

usage() {
  sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 1
}
trees=$(($(nproc) / 2)) count=8 seed=1 report=$root/coverage/mutation-sweep.txt
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --trees) trees=${2:?}; shift 2 ;;
    --count) count=${2:?}; shift 2 ;;
    --seed) seed=${2:?}; shift 2 ;;
    --report) report=$(realpath -m "${2:?}"); shift 2 ;;
    -*) usage ;;
    *)
      [ -f "$1" ] || { echo "mutation-sweep: no file $1" >&2; exit 1; }
      files+=("$(realpath --relative-to="$root" "$1")")
      shift ;;
  esac
done
[ ${#files[@]} -gt 0 ] || usage
[ "$trees" -ge 1 ] || trees=1
start=$EPOCHREALTIME

# One sweep at a time per checkout; what one killed outright left is cleared away first.
mkdir -p "$sweep_dir"
exec 9>"$sweep_dir/lock"
flock -n 9 || { echo "mutation-sweep: another sweep runs in $sweep_dir" >&2; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch"

# The changes: FILE, LINE, KIND, PROGRAMS, the line before and after, one a line.
choose_mutants() {
  /usr/bin/python3 "$root/tools/mutants.py" --root "$root" --map "$root/coverage/unit-lines.json" \
    --seed "$seed" --count "$count" "${files[@]}" >"$mutants"
}
status=3
[ ! -f "$root/coverage/unit-lines.json" ] || { choose_mutants && status=0 || status=$?; }
if [ "$status" = 3 ]; then
  echo "mutation-sweep: making the coverage map first (scripts/coverage.sh)"
  "$root/scripts/coverage.sh" 9>&-
  choose_mutants
elif [ "$status" != 0 ]; then
  exit 1
fi
total=$(wc -l <"$mutants")
[ "$total" -gt 0 ] || { echo "mutation-sweep: no change to make" >&2; exit 1; }
[ "$trees" -le "$total" ] || trees=$total
if [ "$trees" -gt 1 ] && ! unshare --mount --propagation private true 2>/dev/null; then
  echo "mutation-sweep: no mount namespace can be made here: one work tree"
  trees=1
fi
mapfile -t programs < <(cut -f4 "$mutants" | tr , '\n' | sort -u)
targets=()
for program in "${programs[@]}"; do targets+=("$(unit_target_of "$program")"); done
echo "mutation-sweep: $total changes in ${#files[@]} files, run by ${#programs[@]} unit programs, in $trees work trees"

# Wine prefixes of the test command's pool, claimed as an end-to-end test claims one
# (tools/harness/prefixes.py) and held until this script ends; whatever a holder killed outright
# left running in them is ended first.
pool=${BUILD_DIR:-$root/build}-ubsan/wine-pool
veltor_wine_pool "$pool" "$trees" 9>&- >"$scratch/wine.log" 2>&1 ||
  { cat "$scratch/wine.log" >&2; exit 1; }
coproc claims {
  PYTHONPATH=$root/tools /usr/bin/python3 -c '
import sys
from harness.prefixes import claim_prefix
held = [claim_prefix(sys.argv[1], sys.argv[1]) for _ in range(int(sys.argv[2]))]
print(*(claimed.path for claimed in held), sep="\n", flush=True)
sys.stdin.read()' "$pool" "$trees" 9>&-
}
for index in $(seq "$trees"); do
  read -r prefix <&"${claims[0]}"
  echo "$prefix" >"$scratch/prefix-$index"
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
done

workers=()
cleanup() {
  local worker prefix
  for worker in "${workers[@]}"; do kill "$worker" 2>/dev/null || true; done
  # A worker waits for its running tests, which end with their wineserver.
  for prefix in "$scratch"/prefix-*; do
    [ -f "$prefix" ] && { WINEPREFIX=$(cat "$prefix") wineserver -k 2>/dev/null || true; }
  done
  for worker in "${workers[@]}"; do wait "$worker" 2>/dev/null || true; done
  veltor_stop_xvfb
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The work tree: the checkout's files as they are (those git does not ignore), mbed TLS linked,
# built, then copied for the other workers.
echo "mutation-sweep: making the work trees"
mkdir -p "$tree"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
  tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$tree"
ln -s "$root/third_party" "$tree/third_party"
(
  source "$tree/scripts/build-tree.sh"
  build_tree "$tree/build-ubsan" "$VELTOR_ARCH" "${targets[*]}" "${VELTOR_UBSAN_OPTIONS[@]}"
) >"$scratch/build.log" 2>&1 9>&- || { cat "$scratch/build.log" >&2; exit 1; }
copiers=()
for index in $(seq 2 "$trees"); do
  cp -a "$tree" "$scratch/tree-$index" &
  copiers+=($!)
done
for copier in "${copiers[@]}"; do wait "$copier"; done
veltor_start_xvfb 9>&-
built=$EPOCHREALTIME

# Without any change: each program's time, and the tests that fail anyway, left out of the runs.
echo "mutation-sweep: running the unit programs without a change"
(
  WINEPREFIX=$(cat "$scratch/prefix-1")
  veltor_warm_wineserver
  unit_failures "$tree/build-ubsan" "$scratch/baseline" "${programs[@]}"
) 9>&-
tr -d '\r' <"$scratch/baseline.ctest" |
  sed -n 's/^.* Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\1 \2/p' >"$scratch/seconds"
if [ -s "$scratch/baseline" ]; then
  echo "mutation-sweep: these fail without a change, and are left out:"
  sed 's/^/  /' "$scratch/baseline"
fi
awk '$2 !~ /^\(/ { printf "%s%s", sep, $2; sep = ":" }' "$scratch/baseline" >"$scratch/filter"

# The first worker works in the tree itself, each other one in a mount namespace of its own,
# where its copy stands in the tree's place.
for index in $(seq "$trees"); do
  if [ "$index" = 1 ]; then
    "$0" --worker 1 9>&- &
  else
    unshare --mount --propagation private -- \
      bash -c 'mount --bind "$1" "$2" && exec "$3" --worker "$4"' _ \
      "$scratch/tree-$index" "$tree" "$0" "$index" 9>&- &
  fi
  workers+=($!)
done
for worker in "${workers[@]}"; do wait "$worker" || true; done
workers=()
finished=$EPOCHREALTIME

# The report: the figures, then the changes by outcome, in the order they were chosen.
made=$(cat "$scratch"/results-* 2>/dev/null | wc -l)
mkdir -p "$(dirname "$report")"
{
  echo "mutation-sweep of ${files[*]} (seed $seed, $count changes a file at most)"
  awk -v start="$start" -v built="$built" -v end="$finished" -v made="$made" -v trees="$trees" \
    'BEGIN { printf "%.0f s: %.0f s making the work trees, %.0f s for %d changes in %d trees (%.1f a minute)\n",
      end - start, built - start, end - built, made, trees, made * 60 / (end - built) }'
  cat "$scratch"/results-* 2>/dev/null | awk -F'\t' '
    FILENAME == "-" { result[$1] = $2; detail[$1] = $3; next }
    function trim(text) { sub(/^ +/, "", text); return text }
    {
      change = "  " $1 ":" $2 "  " $3 "\n      " trim($5) "\n   -> " trim($6) "\n"
      if (!(FNR in result)) { left = left change; next }
      count[result[FNR]]++
      if (result[FNR] == "survived") survived = survived change
      else if (result[FNR] == "unbuilt") unbuilt = unbuilt change "      (" detail[FNR] ")\n"
      else caught = caught change "      caught by " detail[FNR] "\n"
    }
    END {
      printf "%d changes: %d caught, %d not noticed by any test, %d that do not build\n\n",
        FNR, count["caught"], count["survived"], count["unbuilt"]
      printf "Not noticed by any test:\n%s\n", survived ? survived : "  none\n"
      printf "Do not build (neither caught nor not noticed):\n%s\n", unbuilt ? unbuilt : "  none\n"
      if (left) printf "Not made (the sweep was stopped):\n%s\n", left
      printf "Caught:\n%s", caught ? caught : "  none\n"
    }' - "$mutants"
} >"$report"
echo
sed '/^Caught:/,$d' "$report"
echo "mutation-sweep: the report is $report"
