#!/usr/bin/env bash
# Measures, from outside and as a user meets them, the editor, the X11 bitmap editor (16 x 16),
# the least an SDL2 program with a 2x picture costs (kervo_sdl_floor, with no OpenGL as the
# editor draws, and with SDL's own choice of renderer) and the least an X11 program costs that
# draws its own pointer (kervo_x11_floor), one after the other in the same run,
# with the build's X probe (kervo_xprobe, bench/window/xprobe.cpp): each program gets a private
# Xvfb (1280x1024, so the picture is at 2x) and is started afresh for every repetition.
# Prints "figure|kervo|bitmap|sdl floor --soft|sdl floor|x11 floor" lines, each cell the median and the
# range over the repetitions; it checks none of the figures.
# Usage: bench/window/end_to_end.sh PATH_TO_KERVO [REPETITIONS]
#   (kervo_xprobe and the floors are taken from the same build folder)
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -x "$1" ]; then
  echo "usage: $0 PATH_TO_KERVO [REPETITIONS]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/window/x11.sh
source "$here/../../tests/window/x11.sh"
bin=$(realpath "$1")
reps=${2:-8}
build=$(dirname "$bin")
for tool in kervo_xprobe kervo_sdl_floor kervo_x11_floor; do
  [ -x "$build/$tool" ] || {
    echo "$build/$tool is missing: build it with -DKERVO_BENCH=ON" >&2
    exit 1
  }
done
command -v bitmap >/dev/null || {
  echo "bitmap is missing (Debian's x11-apps)" >&2
  exit 1
}

work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT

# Runs the probe $reps times on a fresh Xvfb as label $1, clicking window point $2 and watching
# pixel $3, on the program whose window name matches $4, started by the command that follows;
# the figures go to $work/$1, one "figure value" a line.
run() {
  local label=$1 click=$2 pixel=$3 name=$4 i
  shift 4
  start_xvfb 1280x1024
  : >"$work/$label"
  for i in $(seq "$reps"); do
    "$build/kervo_xprobe" --name "$name" --click "$click" --pixel "$pixel" -- "$@" \
      >>"$work/$label" 2>>"$work/$label.log" ||
      echo "$label, repetition $i: $(grep kervo_xprobe "$work/$label.log" | head -n 3)" >&2
  done
  stop_xvfb
}

# Grid cell (0, 0) of the editor at 2x, and where its paint shows; a white cell of bitmap's;
# one of the floor's white cells, which a press paints.
run kervo 414,314 404,304 '^KERVO' "$bin"
run bitmap 235,259 235,259 '^bitmap$' bitmap -size 16x16 '{tmp}/x.xbm'
run floor-soft 600,400 600,400 '^kervo_sdl_floor$' "$build/kervo_sdl_floor" --soft
run floor 600,400 600,400 '^kervo_sdl_floor$' "$build/kervo_sdl_floor"
run x11-floor 600,400 600,400 '^kervo_x11_floor$' "$build/kervo_x11_floor"

# "median (min-max)" of figure $2 over the repetitions of label $1, or "-".
cell() {
  awk -v f="$2" '$1 == f { print $2 }' "$work/$1" | sort -g | awk '
    function num(v) { return v < 10 ? sprintf("%.2f", v) : v < 100 ? sprintf("%.1f", v) : sprintf("%.0f", v) }
    { v[NR] = $1 }
    END {
      if (NR == 0) { print "-"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%s (%s-%s)\n", num(m), num(v[1]), num(v[NR])
    }'
}
for figure in click_latency_ms startup_frame_ms startup_map_ms rss_settled_mib cpu_idle_pct \
  cpu_move_pct cpu_beside_pct; do
  echo "$figure|$(cell kervo $figure)|$(cell bitmap $figure)|$(cell floor-soft $figure)|$(cell floor $figure)|$(cell x11-floor $figure)"
done
