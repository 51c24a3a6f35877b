#!/usr/bin/env bash
# The SHOW.COM programs that kervo-msh com writes, run in DOSBox with its own mouse driver on a
# private Xvfb, one after another from its autoexec: each screen must be, pixel for pixel, the 16
# bars with the pointer drawn over them by the driver's rule at its hot spot (kervo_dos_check),
# until a key ends the program. Then README.COM (readme.asm): docs/dos-programs.md's NASM lines for
# each pointer of the gallery, from one include of all six that kervo-msh export writes, each
# pointer over a screen of colour 7 by the same rule until a key. After the last DOSBox exits.
# DOSBox and Xvfb are stopped on exit, and nothing is left behind.
# Usage: tests/dos/run.sh BUILD_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=tests/window/x11.sh
source "$root/tests/window/x11.sh"
# shellcheck source=tests/dos/dosbox.sh
source "$here/dosbox.sh"
if [ $# -ne 1 ] || [ ! -x "$1/kervo-msh" ] || [ ! -x "$1/kervo_dos_check" ]; then
  echo "usage: $0 BUILD_DIR (with kervo-msh and kervo_dos_check built)" >&2
  exit 2
fi
build=$(realpath "$1")
need_tools dosbox nasm Xvfb xdpyinfo xdotool import
scratch_beside_dosbox

fail() {
  local keep
  keep=$(mktemp -d /tmp/kervo-dos-failure.XXXXXX)
  cp "$work"/*.png "$work"/*.msh "$work"/dosbox.* "$keep"/ 2>/dev/null || true
  echo "FAIL: $*" >&2
  echo "(the screen, the pointers and DOSBox's output kept in $keep)" >&2
  exit 1
}


# The shapes: the editor's arrow; the four kinds in every row (columns 0-3 black, 4-7 white,
# 8-11 transparent, 12-15 inverted, the other way round in the bottom half); every pixel
# inverted; every pixel black; a frame of white around transparent with an inverted centre.
cp "$root/docs/arrow.msh" "$work/arrow.msh"
echo "{$(printf '0x00ff, %.0s' {1..8})$(printf '0xff00, %.0s' {1..8})$(printf '0x0f0f, %.0s' {1..8})$(printf '0xf0f0, %.0s' {1..8})};" >"$work/mixed.msh"
echo "{$(printf '0xffff, %.0s' {1..32})};" >"$work/inverted.msh"
echo "{$(printf '0x0000, %.0s' {1..32})};" >"$work/black.msh"
echo "{0x0000, $(printf '0x7ffe, %.0s' {1..6})$(printf '0x7e7e, %.0s' {1..2})$(printf '0x7ffe, %.0s' {1..6})0x0000,
 0xffff, $(printf '0x8001, %.0s' {1..6})$(printf '0x8181, %.0s' {1..2})$(printf '0x8001, %.0s' {1..6})0xffff};" >"$work/frame.msh"

# Name, pointer file, hot spot: the hot spot moves the pointer over the edge between bars 7
# and 8 (light grey 0111 and dark grey 1000), where every bit of the screen differs.
cases=(
  "docs-arrow arrow.msh 0,0"
  "mixed-middle mixed.msh 8,8"
  "mixed-corner mixed.msh 15,15"
  "inverted inverted.msh 3,12"
  "black black.msh 10,0"
  "frame frame.msh 7,7"
)
# And every pointer of the gallery at its own hot spot.
gallery="$root/data/pointers"
names=()
while read -r name x y _; do
  case "$name" in '' | '#'*) continue ;; esac
  cases+=("$name $gallery/$name.msh $x,$y")
  names+=("$name $x,$y")
done <"$gallery/hotspots"

mkdir "$work/dos" "$work/home"
autoexec=""
n=0
for c in "${cases[@]}"; do
  read -r name file hot <<<"$c"
  [ "${file#/}" != "$file" ] || file="$work/$file"
  n=$((n + 1))
  "$build/kervo-msh" com "$file" --hotspot "$hot" -o "$work/dos/SHOW$n.COM" ||
    fail "$name: kervo-msh com failed"
  autoexec+="SHOW$n.COM"$'\n'
done

# README.COM: the gallery in one include, and docs/dos-programs.md's lines (its first NASM block, up
# to the "..." line) for each table, the name in them made that table's.
export_args=()
for c in "${names[@]}"; do
  read -r name hot <<<"$c"
  export_args+=("$gallery/$name.msh" --hotspot "$name=$hot")
done
"$build/kervo-msh" export "${export_args[@]}" --format nasm -o "$work/pointers.inc" ||
  fail "kervo-msh export of the gallery failed"
lines=$(awk '/^```nasm$/ { inside = 1; next } inside && /^        \.\.\.$/ { exit } inside' "$root/docs/dos-programs.md")
[ -n "$lines" ] || fail "no NASM block in docs/dos-programs.md"
: >"$work/readme_lines.inc"
for c in "${names[@]}"; do
  read -r name hot <<<"$c"
  sed -E "s/\<hand(_HOTX|_HOTY)?\>/$name\1/g" <<<"$lines" >>"$work/readme_lines.inc"
  echo "        shown" >>"$work/readme_lines.inc"
  cases+=("readme-$name $gallery/$name.msh $hot 7")
done
nasm -f bin -I "$work/" -o "$work/dos/README.COM" "$here/readme.asm" >"$work/nasm.log" 2>&1 ||
  fail "README.COM does not assemble: $(cat "$work/nasm.log")"
autoexec+="README.COM"$'\n'

dosbox_conf "$work/dos" "${autoexec}exit" >"$work/dosbox.conf"

start_xvfb
# HOME keeps DOSBox's own settings file out of the user's home; the time limit ends a hang.
HOME="$work/home" SDL_AUDIODRIVER=dummy timeout -k 5 300 \
  dosbox -conf "$work/dosbox.conf" -noconsole >"$work/dosbox.log" 2>&1 &
dosbox_pid=$!

n=0
for c in "${cases[@]}"; do
  read -r name file hot ground <<<"$c"
  [ "${file#/}" != "$file" ] || file="$work/$file"
  n=$((n + 1))
  # DOSBox draws its window anew when the mode changes, so the window is looked up each time.
  verdict="no DOSBox window"
  for _ in $(seq 100); do
    kill -0 "$dosbox_pid" 2>/dev/null || fail "$name: DOSBox ended early: $(tail -3 "$work/dosbox.log")"
    window=$(xdotool search --name '^DOSBox' 2>/dev/null | head -n 1) || true
    if [ -n "$window" ] && import -window "$window" "$work/$name.png" 2>/dev/null; then
      verdict=$("$build/kervo_dos_check" "$work/$name.png" "$file" "$hot" $ground) && break
    fi
    sleep 0.2
  done
  [ -z "$verdict" ] || fail "$name ($file, hot spot $hot): $verdict"
  echo "ok: $name, hot spot $hot"
  rm -f "$work/$name.png"
  xdotool key --window "$window" space 2>/dev/null || true
done

wait_exit "$dosbox_pid" 20
[ -n "$exit_status" ] || fail "DOSBox did not end after the last program"
[ "$exit_status" -eq 0 ] || fail "DOSBox ended with status $exit_status"
dosbox_pid=""
echo "DOSBox test passed: ${#cases[@]} screens"
