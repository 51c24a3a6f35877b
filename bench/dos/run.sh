#!/usr/bin/env bash
# The DOS bench: KERVO.COM in DOSBox at fixed 3000 cycles (DOSBox's default for a real-mode
# program, about a 386SX) and 20000, timed in the emulated PC's own time by the loader TIMING.COM
# (bench/dos/timing.asm), which reads the PIT and the BIOS tick count at the editor's own looks
# for a key and drives it with keys in the BIOS's buffer and clicks through the mouse driver's
# button status. The figures do not depend on how fast the host runs DOSBox. Each run is a fresh
# DOSBox (SDL's dummy video driver, no window) in a fresh folder; it prints a table of medians
# (min-max) in milliseconds.
# Usage: bench/dos/run.sh [--build DIR] [REPETITIONS]   (build-dos and 5 unless given)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build-dos"
if [ "${1:-}" = --build ]; then
  [ $# -ge 2 ] || { echo "bench/dos/run.sh: --build needs a folder" >&2; exit 2; }
  build=$(realpath -m "$2")
  shift 2
fi
reps=${1:-5}
[[ "$reps" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [--build DIR] [REPETITIONS]" >&2; exit 2; }
"$root/scripts/install_missing.sh" nasm
"$root/scripts/dos.sh" --build "$build" >/dev/null
# shellcheck source=tests/dos/dosbox.sh
source "$root/tests/dos/dosbox.sh"
need_tools dosbox nasm

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
nasm -f bin -i "$root/tests/dos/" "$here/timing.asm" -o "$work/TIMING.COM"
nasm -f bin -i "$root/tests/dos/" -DSTART_ONLY "$here/timing.asm" -o "$work/START.COM"

# One run: the loader $2 with the arguments $3 at $1 cycles; its BENCH.TXT to $4.
run() {
  local dir="$work/run"
  rm -rf "$dir"
  mkdir -p "$dir/dos" "$dir/home"
  cp "$build/KERVO.COM" "$work/$2.COM" "$dir/dos/"
  cp "$root/data/pointers/hourglass.msh" "$dir/dos/HOUR.MSH"
  dosbox_conf "$dir/dos" "$2 $3
exit" | sed "s/^cycles=fixed .*/cycles=fixed $1/" >"$dir/dosbox.conf"
  HOME="$dir/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 300 \
    dosbox -conf "$dir/dosbox.conf" -noconsole >"$dir/dosbox.log" 2>&1 ||
    { echo "bench/dos/run.sh: DOSBox failed at $1 cycles: $(tail -3 "$dir/dosbox.log")" >&2; exit 1; }
  [ -s "$dir/dos/BENCH.TXT" ] || { echo "bench/dos/run.sh: no figures from $2 at $1 cycles" >&2; exit 1; }
  tr -d '\r' <"$dir/dos/BENCH.TXT" >"$4"
}

for cycles in 3000 20000; do
  for i in $(seq "$reps"); do
    run "$cycles" TIMING "" "$work/steps-$cycles-$i.txt"
    run "$cycles" START HOUR.MSH "$work/open-$cycles-$i.txt"
  done
done

# Figure $2 of the runs $1 at $3 cycles: the median (min-max) in ms, from the PIT's counts.
figure() {
  local values
  values=$(cat "$work/$1-$3"-*.txt | awk -v n="$2" '$1 == n { print $2 / 1193.182 }' | sort -g)
  [ -n "$values" ] || { echo "not measured"; return; }
  awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    f = m >= 100 ? "%.0f (%.0f-%.0f)" : "%.1f (%.1f-%.1f)"
    printf f, m, v[1], v[NR] }' <<<"$values"
}
row() { echo "| $1 | $(figure "$2" "$3" 3000) | $(figure "$2" "$3" 20000) |"; }

echo "Measured $(date +%Y-%m-%d) with bench/dos/run.sh $reps: DOSBox $(dosbox --version 2>/dev/null |
  grep -o '[0-9][0-9.-]*' | head -n 1), KERVO.COM of $(stat -c %s "$build/KERVO.COM") bytes."
echo
echo "| figure, in the emulated PC's time, ms: median ($reps runs) (min-max) | 3000 cycles | 20000 cycles |"
echo "|---|---|---|"
row "start -> the start-up screen complete (the editor's first look for a key)" steps start
row "start with HOUR.MSH (the gallery's hourglass) -> the opened grid complete" open start
row "click on a cell -> the cell painted" steps click
row "Alt+F -> the File menu drawn" steps menu
row "Save clicked in the Save File dialog -> the file on disk (renamed into place)" steps save
