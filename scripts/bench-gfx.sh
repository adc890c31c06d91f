#!/usr/bin/env bash
# Drawing benchmark: runs two scenes through the graphics layer with the OpenGL driver (layer)
# and with the Direct3D 9 driver (dx9), and straight through OpenGL (bare), each in a real window
# under Wine on a private Xvfb: a synthetic scene of sprites, fills and glyphs in three sizes, and
# the world scene, the client's game screen over the generated sample data (3 floors, 20 walking
# persons with names and bars, texts, night and lights), whose bare run replays one recorded
# frame of the layer's driver calls.
#
# What a frame costs is the processor time of the program's threads a frame ("cpu"), not the
# wall time: on a machine busy with other work (builds, tests) the wall time of the same program
# varied several times from run to run, most of it time spent waiting for a core; the presents
# are not what waits (the wall time of an idle run is its processor time). Mesa's llvmpipe
# rasterizes on the drawing thread (LP_NUM_THREADS=0), so its work is counted and no rasterizer
# thread waits for a core. The other half of the variation was glibc's heap under Mesa: a draw
# call from the processor's memory makes Mesa allocate and free a large block, and whether glibc
# then maps fresh pages (growing and trimming the heap, or mapping and unmapping the block)
# depends on its allocation history, which made the layer's cost of a draw call vary tenfold
# from run to run (a third of a millisecond when it maps pages). Fixed thresholds
# (MALLOC_MMAP_THRESHOLD_, MALLOC_TRIM_THRESHOLD_) keep such blocks in the heap in every run.
# The programs run on BENCH_CPUS (default 6,7), ROUNDS times (default 3) interleaved, and each
# figure is the median of the rounds. The wall median is printed as well. The Direct3D 9 driver runs twice: with Wine's Direct3D command thread off
# (csmt 0, as the test prefixes run) and on (csmt 1, as players run); with it on, the command
# thread spins on a core while it waits for work, which its processor time counts, so the dx9
# csmt-on columns are wall time. The benchmark runs in a Wine prefix of its own in the build
# folder, whose csmt value it sets before each run.
#
# It prints, for each scene side by side, the milliseconds a frame and the ratios, and per frame
# the draw calls, state changes, texture binds and texture runs (changes of texture between
# consecutive quads, the fewest binds a frame can do),
# then every goal missed: draw calls at most the texture runs plus 5 % and texture binds at most
# the runs in both drivers, dx9 / layer at most 1.5, layer / bare at most 1.1 in the synthetic
# scene, the world within 16 ms. A program that fails ends the run with an error. Not part of
# the test command.
set -euo pipefail
source "$(dirname "$0")/report-failure.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cpus=${BENCH_CPUS:-6,7}
rounds=${ROUNDS:-3}
"$root/scripts/setup.sh"
# The whole tree once; later runs rebuild only the benchmark programs below.
[ -f "$build/CMakeCache.txt" ] || "$root/scripts/build.sh"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# A build folder configured before bench/ existed learns about it here.
if [ ! -f "$build/bench/gfxbench.exe" ] && ! cmake "$build" >"$logs/configure.log" 2>&1; then
  echo "bench-gfx: configuring $build failed:" >&2
  tail -n 30 "$logs/configure.log" >&2
  exit 1
fi
if ! cmake --build "$build" --target gfxbench glbare worldbench >"$logs/build.log" 2>&1; then
  echo "bench-gfx: building the benchmark programs failed:" >&2
  tail -n 30 "$logs/build.log" >&2
  exit 1
fi

export WINEPREFIX=$build/bench-prefix
source "$root/scripts/wine-env.sh"
source "$root/scripts/xvfb.sh"
veltor_wine_prefix
veltor_start_xvfb
cleanup() { wineserver -k 2>/dev/null || true; veltor_stop_xvfb; rm -rf "$logs"; }
trap cleanup EXIT
veltor_warm_wineserver
export LP_NUM_THREADS=0 MALLOC_MMAP_THRESHOLD_=1073741824 MALLOC_TRIM_THRESHOLD_=1073741824

# csmt 0|1: switches Wine's Direct3D command thread off or on in the prefix.
csmt() {
  wine reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1
}

results=$logs/results
# run [--as NAME] PROGRAM [ARGUMENT...]: runs a benchmark program of bench/ under Wine on the
# benchmark's cores and adds its figures to the results (under NAME instead of the name the
# program prints). A program that fails ends the run, naming it, how it ended and the last lines
# of its output.
run() {
  local log=$logs/run.log status=0 name=
  if [ "$1" = --as ]; then name=$2; shift 2; fi
  timeout 600 taskset -c "$cpus" wine "$build/bench/$1" "${@:2}" </dev/null >"$log" 2>&1 || status=$?
  tr -d '\r' <"$log" | grep -E '^[a-z0-9]+ ' | sed -E "${name:+s/^[a-z0-9]+ /$name /}" >>"$results" || true
  if [ "$status" -ne 0 ]; then
    local how="ended with exit code $status"
    [ "$status" -eq 124 ] && how="did not end within 600 seconds"
    echo "bench-gfx: $* $how; the last lines of its output:" >&2
    tail -n 20 "$log" | tr -d '\r' | sed 's/^/  /' >&2
    exit 1
  fi
}

export PYTHONPATH=$root/tools
world=$logs/world
/usr/bin/python3 "$root/tools/datagen/generate.py" "$world" >/dev/null
for round in $(seq "$rounds"); do
  run glbare.exe
  run gfxbench.exe
  run worldbench.exe "Z:$world" gl "Z:$logs/world.rec"
  run glbare.exe "Z:$logs/world.rec"
  csmt 0
  run gfxbench.exe dx9
  run worldbench.exe "Z:$world" dx9
  csmt 1
  run --as dx9csmt gfxbench.exe dx9
  run --as worlddx9csmt worldbench.exe "Z:$world" dx9
done
/usr/bin/python3 - "$results" "$cpus" "$rounds" <<'PY'
import re, statistics, sys
runs = {}
for line in open(sys.argv[1]):
    m = re.match(r'(\w+) n=(\d+) ms=([\d.]+) cpu=([\d.]+) draws=(\d+) states=(\d+) binds=(\d+)'
                 r' runs=(\d+)', line)
    if m:
        # The world's count of recorded calls varies a little from run to run.
        key = m.group(1), 0 if m.group(1).startswith('world') else int(m.group(2))
        runs.setdefault(key, []).append((float(m.group(3)), float(m.group(4)))
                                        + tuple(int(m.group(i)) for i in range(5, 9)))
# The median of the rounds for the times; the counts of the last round.
best = {key: (statistics.median(r[0] for r in rs), statistics.median(r[1] for r in rs)) + rs[-1][2:]
        for key, rs in runs.items()}
WALL, CPU, DRAWS, STATES, BINDS, RUNS = range(6)
programs = ('bare', 'layer', 'dx9', 'dx9csmt')
sizes = sorted({n for p, n in best if p in programs})
world = {p[len('world'):]: f for (p, n), f in best.items() if p.startswith('world')}
if not sizes or any((p, n) not in best for p in programs for n in sizes) or len(world) != 4:
    sys.exit('bench-gfx: a program did not report its figures')
scenes = [(f'synthetic {n}', {p: best[(p, n)] for p in programs}) for n in sizes]
scenes.append(('world', world))


def each(figures, column):
    return '/'.join(str(figures[p][column]) for p in programs[:3])


print(f'processor ms a frame (median of {sys.argv[3]} rounds on cores {sys.argv[2]}); dx9: csmt off;'
      f' dx9 csmt: csmt on, wall ms')
print(f"{'scene':<15} {'bare':>7} {'layer':>7} {'dx9':>7} {'dx9 csmt':>8} {'layer/bare':>10}"
      f" {'dx9/layer':>9} {'csmt/layer':>10}  {'wall bare/layer/dx9':>21}"
      f"  {'draws bare/layer/dx9':>21} {'states bare/layer/dx9':>22}"
      f" {'binds bare/layer/dx9':>21} {'runs':>5}")
missed = []
for name, f in scenes:
    bare, layer, dx9, csmt = (f[p] for p in programs)
    runs = layer[RUNS]
    wall = '/'.join(f'{f[p][WALL]:.1f}' for p in programs[:3])
    print(f"{name:<15} {bare[CPU]:>7.2f} {layer[CPU]:>7.2f} {dx9[CPU]:>7.2f} {csmt[WALL]:>8.2f}"
          f" {layer[CPU] / bare[CPU]:>10.2f} {dx9[CPU] / layer[CPU]:>9.2f}"
          f" {csmt[WALL] / layer[WALL]:>10.2f}  {wall:>21}  {each(f, DRAWS):>21}"
          f" {each(f, STATES):>22} {each(f, BINDS):>21} {runs:>5}")
    # The goals: one draw call per texture run (5 % spare) and no more binds than runs in both
    # drivers, Direct3D 9 within 1.5 times OpenGL, the layer within 1.1 times bare OpenGL in the
    # synthetic scene, and the world frame within 16 ms.
    for p, figures in (('layer', layer), ('dx9', dx9)):
        if figures[DRAWS] > runs * 1.05:
            missed.append(f'{name}: {p} makes {figures[DRAWS]} draw calls for {runs} texture runs')
        if figures[BINDS] > runs:
            missed.append(f'{name}: {p} binds {figures[BINDS]} textures for {runs} texture runs')
    if dx9[CPU] > 1.5 * layer[CPU]:
        missed.append(f'{name}: dx9 takes {dx9[CPU] / layer[CPU]:.2f} times the layer')
    if name != 'world' and layer[CPU] > 1.1 * bare[CPU]:
        missed.append(f'{name}: the layer takes {layer[CPU] / bare[CPU]:.2f} times bare OpenGL')
    if name == 'world':
        missed += [f'world: {p} takes {f[p][CPU]:.3f} ms a frame' for p in ('layer', 'dx9')
                   if f[p][CPU] > 16]
for text in missed:
    print(f'bench-gfx: goal missed: {text}')
PY
