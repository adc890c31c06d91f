#!/usr/bin/env bash
# Drawing benchmark: runs two scenes through the graphics layer with the OpenGL driver (layer)
# and with the Direct3D 9 driver (dx9), and straight through OpenGL (bare), each in a real window
# under Wine on a private Xvfb: a synthetic scene of sprites, fills and glyphs in three sizes, and
# the world scene, the client's game screen over the generated sample data (3 floors, 20 walking
# persons with names and bars, texts, night and lights), whose bare run replays one recorded
# frame of the layer's driver calls. It prints, for each scene side by side, milliseconds per
# frame (median) and the ratios, and per frame the draw calls, state changes, texture binds and
# texture runs (changes of texture between consecutive quads, the fewest binds a frame can do),
# then every goal missed: draw calls at most the texture runs plus 5 % and texture binds at most
# the runs in both drivers, dx9 / layer at most 1.5, layer / bare at most 1.1 in the synthetic
# scene, the world within 16 ms. A program that fails ends the run with an error. Not part of
# the test command.
set -euo pipefail
source "$(dirname "$0")/report-failure.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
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

source "$root/scripts/wine-env.sh"
source "$root/scripts/xvfb.sh"
veltor_wine_prefix
veltor_start_xvfb
cleanup() { wineserver -k 2>/dev/null || true; veltor_stop_xvfb; rm -rf "$logs"; }
trap cleanup EXIT
wineserver -p 9>&- </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

results=$logs/results
# run PROGRAM [ARGUMENT...]: runs a benchmark program of bench/ under Wine and adds its figures
# to the results. A program that fails ends the run, naming it, how it ended and the last lines
# of its output.
run() {
  local log=$logs/run.log status=0
  timeout 600 wine "$build/bench/$1" "${@:2}" </dev/null >"$log" 2>&1 || status=$?
  tr -d '\r' <"$log" | grep -E '^[a-z0-9]+ ' >>"$results" || true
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
# Two interleaved runs of each program; the faster run of each counts.
for round in 1 2; do
  run glbare.exe
  run gfxbench.exe
  run gfxbench.exe dx9
  run worldbench.exe "Z:$world" gl "Z:$logs/world.rec"
  run worldbench.exe "Z:$world" dx9
  run glbare.exe "Z:$logs/world.rec"
done
/usr/bin/python3 - "$results" <<'PY'
import re, sys
best = {}
for line in open(sys.argv[1]):
    m = re.match(r'(\w+) n=(\d+) ms=([\d.]+) draws=(\d+) states=(\d+) binds=(\d+) runs=(\d+)', line)
    if not m:
        continue
    program, n, ms = m.group(1), int(m.group(2)), float(m.group(3))
    figures = (ms,) + tuple(int(m.group(i)) for i in range(4, 8))  # ms, draws, states, binds, runs
    if (program, n) not in best or ms < best[(program, n)][0]:
        best[(program, n)] = figures
programs = ('bare', 'layer', 'dx9')
sizes = sorted({n for p, n in best if p in programs})
world = {p[len('world'):]: f for (p, n), f in best.items() if p.startswith('world')}
if not sizes or any((p, n) not in best for p in programs for n in sizes) or len(world) != 3:
    sys.exit('bench-gfx: a program did not report its figures')
scenes = [(f'synthetic {n}', {p: best[(p, n)] for p in programs}) for n in sizes]
scenes.append(('world', world))


def each(figures, column):
    return '/'.join(str(figures[p][column]) for p in programs)


print(f"{'scene':<15} {'bare ms':>8} {'layer ms':>9} {'dx9 ms':>8} {'layer/bare':>10}"
      f" {'dx9/layer':>9}  {'draws bare/layer/dx9':>21} {'states bare/layer/dx9':>22}"
      f" {'binds bare/layer/dx9':>21} {'runs':>5}")
missed = []
for name, f in scenes:
    bare, layer, dx9 = (f[p] for p in programs)
    runs = layer[4]
    print(f"{name:<15} {bare[0]:>8.3f} {layer[0]:>9.3f} {dx9[0]:>8.3f} {layer[0] / bare[0]:>10.2f}"
          f" {dx9[0] / layer[0]:>9.2f}  {each(f, 1):>21} {each(f, 2):>22} {each(f, 3):>21}"
          f" {runs:>5}")
    # The goals: one draw call per texture run (5 % spare) and no more binds than runs in both
    # drivers, Direct3D 9 within 1.5 times OpenGL, the layer within 1.1 times bare OpenGL in the
    # synthetic scene, and the world frame within 16 ms.
    for p, figures in (('layer', layer), ('dx9', dx9)):
        if figures[1] > runs * 1.05:
            missed.append(f'{name}: {p} makes {figures[1]} draw calls for {runs} texture runs')
        if figures[3] > runs:
            missed.append(f'{name}: {p} binds {figures[3]} textures for {runs} texture runs')
    if dx9[0] > 1.5 * layer[0]:
        missed.append(f'{name}: dx9 takes {dx9[0] / layer[0]:.2f} times the layer')
    if name != 'world' and layer[0] > 1.1 * bare[0]:
        missed.append(f'{name}: the layer takes {layer[0] / bare[0]:.2f} times bare OpenGL')
    if name == 'world':
        missed += [f'world: {p} takes {f[p][0]:.3f} ms a frame' for p in ('layer', 'dx9')
                   if f[p][0] > 16]
for text in missed:
    print(f'bench-gfx: goal missed: {text}')
PY
