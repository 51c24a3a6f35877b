#!/usr/bin/env bash
# Builds the editor and its benchmarks, runs them all, and prints one table: the editor's own
# figures, and beside them the X11 bitmap editor's, measured in the same run.
# Usage: bench/run.sh
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
if ! command -v bitmap >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq x11-apps
fi
build="$here/build-bench"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKERVO_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target kervo kervo_bench >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/kervo_bench" --benchmark_format=csv 2>/dev/null >"$out/bench.csv"
"$here/bench/window/measure.sh" "$build/kervo" >"$out/window.txt"
"$here/bench/window/side_by_side.sh" "$build/kervo" >"$out/side.txt"

# The microseconds of benchmark $1 (the csv gives real time in its own unit).
micro() {
  awk -F, -v n="\"$1\"" '$1 == n { t = $3; u = $5; gsub(/"/, "", u)
    f = u == "ns" ? 0.001 : u == "ms" ? 1000 : 1; printf "%.0f µs", t * f }' "$out/bench.csv"
}
line() { grep "^$1" "$out/window.txt" | sed 's/^[^:]*: //'; }
side() { awk -F'|' -v n="$1" -v f="$2" 'index($1, n) == 1 { print $f }' "$out/side.txt"; }

echo "Measured $(date +%Y-%m-%d) on $(nproc) cores ($(uname -m)), Xvfb 1920x1080, picture at 2x."
echo
echo "| figure | KERVO | target | X11 bitmap -size 16x16 |"
echo "|---|---|---|---|"
echo "| start-up, exec to first frame | $(line 'start-up') | under 60 ms | |"
echo "| start-up, exec to window mapped (median of 10) | $(side kervo 2) ms | | $(side bitmap 2) ms |"
echo "| idle CPU, main loop, 10 s | $(line 'idle CPU over') | under 1% | $(side bitmap 3)% |"
echo "| idle CPU, name box with blinking caret, 10 s | $(line 'idle CPU in the name box') | under 1% | |"
echo "| CPU while the pointer moves | $(line 'pointer motion') | under 3% | |"
echo "| click to frame on screen | $(line 'click to frame') | under 1 ms | |"
echo "| peak resident memory | $(line 'peak resident') | under 20 MiB | $(side bitmap 4) MiB |"
echo "| File menu open and close | $(micro BM_FileMenuOpenAndClose) | under 2 ms | |"
echo "| Save File dialog open and cancel | $(micro BM_SaveDialogOpenAndCancel) | | |"
echo "| whole screen through a save file | $(micro BM_WholeScreenThroughASaveFile) | | |"
echo "| export of the grid | $(micro BM_ExportTheGrid) | | |"
echo "| flood fill of a cell | $(micro BM_FloodFillCell) | | |"
echo "| 40-character text | $(micro BM_OutTextXY40) | | |"
echo "| whole screen to 32-bit frame | $(micro BM_FrameTo32Bit) | | |"
