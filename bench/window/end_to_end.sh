#!/usr/bin/env bash
# Measures, from outside and as a user meets them, the editor, the X11 bitmap editor (16 x 16)
# and the least an SDL2 program with a 2x picture costs (guibench's sdlfloor, with no OpenGL as
# the editor, and as it comes), one after the other in the same run, with guibench: each is
# started afresh on a private Xvfb (1280x1024, so the picture is at 2x) for every repetition.
# Prints "figure|kervo|bitmap|sdlfloor --soft|sdlfloor" lines, each cell the median and the
# range over the repetitions; it checks none of the figures.
# Usage: bench/window/end_to_end.sh PATH_TO_KERVO [REPETITIONS]
# GUIBENCH names guibench.sh when it is not in ../shared/tools/guibench beside the project.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -x "$1" ]; then
  echo "usage: $0 PATH_TO_KERVO [REPETITIONS]" >&2
  exit 2
fi
bin=$(realpath "$1")
reps=${2:-8}
root=$(cd "$(dirname "$0")/../.." && pwd)
# The project's main checkout, also from a worktree.
main=$(dirname "$(git -C "$root" rev-parse --path-format=absolute --git-common-dir 2>/dev/null ||
  echo "$root/.git")")
guibench=${GUIBENCH:-$main/../shared/tools/guibench/guibench.sh}
if [ ! -x "$guibench" ]; then
  echo "guibench not found at $guibench; set GUIBENCH to its guibench.sh" >&2
  exit 1
fi
command -v bitmap >/dev/null || {
  echo "bitmap is missing (Debian's x11-apps)" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# guibench builds its probe and sdlfloor here, beside the program, not in its own folder.
export GUIBENCH_BUILD="${GUIBENCH_BUILD:-$(dirname "$bin")/guibench}"
"$guibench" build >/dev/null
floor="$GUIBENCH_BUILD/sdlfloor"

# Runs guibench as label $1, clicking window point $2 and watching pixel $3, on the command
# that follows.
run() {
  local label=$1 click=$2 pixel=$3
  shift 3
  "$guibench" -n "$reps" --label "$label" --json "$work/$label.json" --click "$click" \
    --pixel "$pixel" "$@" >"$work/$label.log" 2>&1 ||
    echo "guibench: $label: $(grep -E '^error|FAILED' "$work/$label.log" | head -n 3)" >&2
}

# Grid cell (0, 0) of the editor at 2x, and where its paint shows; a white cell of bitmap's;
# one of sdlfloor's white cells, which a press paints.
run kervo 414,314 404,304 --name '^KERVO' -- "$bin"
run bitmap 235,259 235,259 --name '^bitmap$' -- bitmap -size 16x16 '{tmp}/x.xbm'
run floor-soft 600,400 600,400 --name '^sdlfloor$' -- "$floor" --soft
run floor 600,400 600,400 --name '^sdlfloor$' -- "$floor"

python3 - "$work" <<'EOF'
import json, os, sys

work = sys.argv[1]
labels = ["kervo", "bitmap", "floor-soft", "floor"]
runs = {}
for label in labels:
    try:
        with open(os.path.join(work, label + ".json")) as f:
            runs[label] = json.load(f)["metrics"]
    except (OSError, ValueError, KeyError):
        runs[label] = {}

def number(v):
    return f"{v:.2f}" if abs(v) < 10 else f"{v:.1f}" if abs(v) < 100 else f"{v:.0f}"

def cell(metrics, name):
    m = metrics.get(name)
    if not m:
        return "-"
    return f"{number(m['median'])} ({number(m['min'])}-{number(m['max'])})"

for name in ["click_latency_ms", "startup_frame_ms", "startup_map_ms", "rss_settled_mib",
             "cpu_idle_pct", "cpu_move_pct"]:
    print("|".join([name] + [cell(runs[label], name) for label in labels]))
EOF
