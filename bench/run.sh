#!/usr/bin/env bash
# Builds the editor and its benchmarks, runs them all, and prints the tables: the editor measured
# from outside beside the X11 bitmap editor and the SDL2 and X11 floors, all in this run; the
# editor's own frame trace; and the benchmarks of its parts.
# Usage: bench/run.sh [REPETITIONS]   (of each program from outside; 8 unless given)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
reps=${1:-8}
"$here/scripts/setup.sh"
build="$here/build-bench"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKERVO_TESTS=OFF -DKERVO_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target kervo kervo_bench kervo_xprobe kervo_sdl_floor \
  kervo_x11_floor >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/kervo_bench" --benchmark_format=csv 2>/dev/null >"$out/bench.csv"
"$here/bench/window/measure.sh" "$build/kervo" >"$out/window.txt"
"$here/bench/window/end_to_end.sh" "$build/kervo" "$reps" >"$out/outside.txt"

# The microseconds of benchmark $1 (the csv gives real time in its own unit).
micro() {
  awk -F, -v n="\"$1\"" '$1 == n { t = $3; u = $5; gsub(/"/, "", u)
    f = u == "ns" ? 0.001 : u == "ms" ? 1000 : 1; printf "%.0f µs", t * f }' "$out/bench.csv"
}
line() { grep "^$1" "$out/window.txt" | sed 's/^[^:]*: //'; }
# Figure $1 from outside, for every program: "| kervo | target $2 | bitmap | floors |".
outside() {
  awk -F'|' -v n="$1" -v t="$2" \
    '$1 == n { printf "| %s | %s | %s | %s | %s | %s |", $2, t, $3, $4, $5, $6 }' "$out/outside.txt"
}

echo "Measured $(date +%Y-%m-%d) on $(nproc) cores ($(uname -m)), other work running beside it."
echo
echo "From outside, as a user meets it: the X probe (bench/window/xprobe.cpp) starts each program"
echo "afresh on a private Xvfb (1280x1024, the picture at 2x) for each of $reps repetitions, one"
echo "program after the other in this run, and reads the pixels back from the X server; CPU is the"
echo "scheduler's time of the program's threads; median (min-max)."
echo
echo "| figure, end to end | KERVO | target | X11 bitmap -size 16x16 | SDL2 floor --soft (no OpenGL) | SDL2 floor (SDL2 renderer) | X11 floor (draws its pointer) |"
echo "|---|---|---|---|---|---|---|"
echo "| click to pixel: XTest press and release sent -> the cell's pixel changed, ms $(outside click_latency_ms 'at most 1.5 x bitmap')"
echo "| exec -> first frame on the X server, ms $(outside startup_frame_ms 'within 5 ms of the SDL2 floor --soft')"
echo "| exec -> window mapped, ms $(outside startup_map_ms '')"
echo "| resident memory once started, MiB $(outside rss_settled_mib 'at most the SDL2 floor --soft + 2 MiB')"
echo "| CPU while idle, % of a core $(outside cpu_idle_pct 'under 0.5%')"
echo "| CPU while the pointer moves over the window, 100 moves/s, % of a core $(outside cpu_move_pct 'under 2%')"
echo "| CPU while the pointer moves below the window, 100 moves/s, % of a core $(outside cpu_beside_pct 'as while idle')"
echo
echo "From the program's own frame trace (KERVO_TRACE_FRAMES), one program on Xvfb 1920x1080:"
echo
echo "| figure, the program's own | KERVO | target |"
echo "|---|---|---|"
echo "| click: SDL hands over the button event -> the present returns | $(line 'click to frame') | under 1 ms |"
echo "| start-up: exec -> first frame presented | $(line 'start-up') | under 60 ms |"
echo "| idle CPU, main loop, 10 s | $(line 'idle CPU over') | under 1% |"
echo "| idle CPU, name box with blinking caret, 10 s | $(line 'idle CPU in the name box') | under 1% |"
echo "| CPU while the pointer moves, a move every 4 ms | $(line 'pointer motion') | under 3% |"
echo "| peak resident memory through all of the above | $(line 'peak resident') | under 20 MiB |"
echo
echo "Benchmarks of the parts (Google Benchmark, no window):"
echo
echo "| figure | KERVO | target |"
echo "|---|---|---|"
echo "| File menu open and close | $(micro BM_FileMenuOpenAndClose) | under 2 ms |"
echo "| Save File dialog open and cancel | $(micro BM_SaveDialogOpenAndCancel) | |"
echo "| whole screen through a save file | $(micro BM_WholeScreenThroughASaveFile) | |"
echo "| export of the grid | $(micro BM_ExportTheGrid) | |"
echo "| flood fill of a cell | $(micro BM_FloodFillCell) | |"
echo "| 40-character text | $(micro BM_OutTextXY40) | |"
echo "| whole screen to 32-bit frame | $(micro BM_FrameTo32Bit) | |"
