# Sourced by scripts/break-check.sh and scripts/mutation-sweep.sh: a change written into one file
# of a checkout and undone whatever happens, and the unit programs of a build tree built and run
# against it.
#
#   change_begin STATE       takes the folder STATE, which records the change, for this process
#                            (one change at a time per folder: a second caller waits) and undoes
#                            the change that a process killed outright left behind; fails when
#                            that file has been edited since (its text before is in STATE/original)
#   change_make FILE CHANGED writes the text of the file CHANGED over FILE, keeping FILE's own
#   change_undo              writes FILE back as it was (its inode kept, with a fresh time), after
#                            stopping a build of the change
#   change_build BUILD LOG TARGET...
#                            builds the targets in BUILD, its output in LOG
#   unit_programs BUILD      fills unit_program[TARGET] (test_source_world: unit/source/world) from
#                            the unit programs of BUILD
#   unit_target_of PROGRAM   the build target of a unit program (CTest's name)
#   unit_failures BUILD LOG PROGRAM...
#                            runs the programs (CTest names) through "${unit_ctest[@]}" (ctest, or
#                            what the caller puts before it and after) and writes to LOG one line
#                            per failed test, "PROGRAM TEST", or "PROGRAM (STATUS)" for a program
#                            that ended without naming one (a trap, a crash, a time-out)

change_state= change_file= change_builder=
unit_ctest=(ctest)
declare -A unit_program

change_begin() {
  change_state=$1
  mkdir -p "$change_state"
  exec 8>"$change_state/lock"
  flock -n 8 || { echo "$(basename "$0"): waiting for the other change in $change_state"; flock 8; }
  [ -f "$change_state/pending" ] || return 0
  # The stopped process's build first, if it still runs: it would compile the change after the
  # file is undone.
  local stale pending
  stale=$(cat "$change_state/builder" 2>/dev/null || true)
  if [ -n "$stale" ] && grep -qF -- "$(cat "$change_state/build-dir" 2>/dev/null)" "/proc/$stale/cmdline" 2>/dev/null; then
    kill -- -"$stale" 2>/dev/null || true
  fi
  pending=$(cat "$change_state/pending")
  if [ -f "$pending" ] && cmp -s "$pending" "$change_state/changed"; then
    cat "$change_state/original" >"$pending"
    echo "$(basename "$0"): restored $pending, which a process that was stopped had changed"
  elif [ -f "$pending" ] && ! cmp -s "$pending" "$change_state/original"; then
    echo "$(basename "$0"): $pending was changed by a process that was stopped and since edited;" \
      "its text before that change is in $change_state/original" >&2
    return 1
  fi
  rm -f "$change_state/pending"
}

change_make() {
  change_file=$1
  cp "$change_file" "$change_state/original"
  cp "$2" "$change_state/changed"
  echo "$change_file" >"$change_state/pending"
  cat "$change_state/changed" >"$change_file"
}

change_stop_build() {
  [ -n "$change_builder" ] || return 0
  kill -- -"$change_builder" 2>/dev/null || true
  wait "$change_builder" 2>/dev/null || true
  change_builder=
}

change_undo() {
  change_stop_build
  [ -n "$change_file" ] || return 0
  # Written over, not moved back: the file keeps its inode and gets a fresh time.
  cat "$change_state/original" >"$change_file"
  rm -f "$change_state/pending"
  change_file=
}

change_build() {
  local build=$1 log=$2
  shift 2
  # In the background and a process group of its own, so that a signal stops the whole build
  # before the file is undone: an object compiled from the change after that would look newer
  # than the file.
  setsid cmake --build "$build" --target "$@" -- -j"$(nproc)" >"$log" 2>&1 8>&- &
  change_builder=$!
  echo "$change_builder" >"$change_state/builder"
  echo "$build" >"$change_state/build-dir"
  local status=0
  wait "$change_builder" || status=$?
  change_builder=
  return "$status"
}

unit_target_of() {
  local key=${1#unit/}
  echo "test_${key//\//_}"
}

unit_programs() {
  local name
  while read -r name; do unit_program[$(unit_target_of "$name")]=$name; done < <(ctest --test-dir "$1" -N -L '^unit$' | sed -n 's/^ *Test *#[0-9]*: //p')
}

unit_failures() {
  local build=$1 log=$2 pattern status=0
  shift 2
  pattern=$(printf '%s|' "$@")
  "${unit_ctest[@]}" --test-dir "$build" -R "^(${pattern%|})\$" -j"$(nproc)" --output-on-failure 8>&- \
    >"$log.ctest" 2>&1 || status=$?
  tr -d '\r' <"$log.ctest" | awk -v cut_off="$([ "$status" = 124 ] && echo 1)" '
    /^ *Start +[0-9]+: / { started[$NF] = 1; next }
    / Test +#[0-9]+: / {
      for (i = 1; i < NF; i++) if ($i ~ /^#[0-9]+:$/) program = $(i + 1)
      finished[program] = 1
      if ($0 ~ /\*\*\*|Failed|Exception|Timeout|Not Run/) {
        status = $0; sub(/^.*\*+/, "", status); sub(/ +[0-9.]+ sec$/, "", status)
        ended[program] = status
      }
      next
    }
    # A parameterised test is named with a comma behind it: "Suite/Test.Name/Case, where ...".
    /^\[  FAILED  \] [^ ]+\.[^ ]+/ { test = $4; sub(/,$/, "", test); failed[program " " test] = 1; named[program] = 1 }
    END {
      for (test in failed) print test
      for (program in ended) if (!(program in named)) print program " (" ended[program] ")"
      # timeout(1) ended the run: the programs it stopped ran past the time limit.
      if (cut_off) for (program in started) if (!(program in finished)) print program " (time-out)"
    }' | sort -u >"$log"
}
