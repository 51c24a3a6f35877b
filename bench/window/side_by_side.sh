#!/usr/bin/env bash
# Measures the editor and the X11 bitmap editor (16 x 16) the same way, one after the other on
# the same private Xvfb: start-up from exec to the window mapped (median of ten), CPU while idle
# for 10 s, and peak resident memory. Prints "name|start-up ms|idle %|memory MiB" lines.
# Usage: bench/window/side_by_side.sh PATH_TO_KERVO
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/window/x11.sh
source "$here/../../tests/window/x11.sh"
take_program "$@"

hz=$(getconf CLK_TCK)
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Starts "$@" in a fresh directory and waits, polling every millisecond, until a window named
# $name is mapped; prints the microseconds that took and sets kervo_pid.
start_timed() {
  local dir
  dir=$(mktemp -d "$work/run.XXXXXX")
  local t0 t1
  t0=$(date +%s%N)
  (cd "$dir" && exec "$@") >/dev/null 2>&1 &
  kervo_pid=$!
  for _ in $(seq 10000); do
    if xwininfo -name "$name" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      t1=$(date +%s%N)
      echo $(((t1 - t0) / 1000))
      return 0
    fi
    sleep 0.001
  done
  echo "no window named $name appeared" >&2
  return 1
}

stop_it() {
  kill -TERM "$kervo_pid" 2>/dev/null || true
  wait "$kervo_pid" 2>/dev/null || true
  kervo_pid=""
}

measure() {
  local label=$1
  shift
  : >"$work/startup"
  for _ in $(seq 10); do
    start_timed "$@" >>"$work/startup"
    stop_it
  done
  start_timed "$@" >/dev/null
  xdotool mousemove 0 0
  sleep 1
  local t0 t1
  t0=$(cpu_ticks "$kervo_pid")
  sleep 10
  t1=$(cpu_ticks "$kervo_pid")
  printf '%s|%.1f|%.2f|%.1f\n' "$label" \
    "$(median <"$work/startup" | awk '{ print $1 / 1000 }')" \
    "$(awk -v a="$t0" -v b="$t1" -v hz="$hz" 'BEGIN { print (b - a) / hz / 10 * 100 }')" \
    "$(awk '/^VmHWM/ { print $2 / 1024 }' "/proc/$kervo_pid/status")"
  stop_it
}

start_xvfb
name="$kervo_title" measure "kervo" "$bin"
name="bitmap" measure "bitmap -size 16x16" bitmap -size 16x16 "$work/peer.xbm"
