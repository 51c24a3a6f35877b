#!/usr/bin/env bash
# Measures the program in its window on a private Xvfb (1920x1080, so the picture is at 2x) and
# prints the figures; it checks none of them. Targets: first frame under 60 ms after exec,
# peak resident memory under 20 MiB, idle under 1% of a core, continuous pointer motion under
# 3%, a click on screen in under 1 ms.
# Usage: bench/window/measure.sh PATH_TO_KERVO
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/window/x11.sh
source "$here/../../tests/window/x11.sh"
take_program "$@"

hz=$(getconf CLK_TCK)

# The scheduler's nanoseconds on a CPU from /proc/PID/schedstat: finer than cpu_ticks.
cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }

# Percent of one core between two readings over $5 seconds: ticks, then nanoseconds.
percent() {
  awk -v t0="$1" -v t1="$2" -v n0="$3" -v n1="$4" -v s="$5" -v hz="$hz" \
    'BEGIN { printf "%.2f%% (scheduler: %.3f%%)", (t1 - t0) / hz / s * 100, (n1 - n0) / 1e7 / s }'
}

# Waits until file $1 has at least $2 lines, for up to 5 seconds.
wait_lines() {
  for _ in $(seq 1000); do
    [ -f "$1" ] && [ "$(wc -l <"$1")" -ge "$2" ] && return 0
    sleep 0.005
  done
  echo "the program presented no frame" >&2
  return 1
}

# The value at fraction $1 (0..1) of the sorted numbers on stdin.
quantile() { sort -n | awk -v q="$1" '{ v[NR] = $1 } END { i = int(q * (NR - 1) + 0.5) + 1; print v[i] }'; }

start_xvfb
echo "Xvfb $DISPLAY 1920x1080, $(nproc) cores"

# (e) From exec to the first frame presented, over ten starts.
: >"$work/startup"
for i in $(seq 10); do
  mkdir "$work/start$i"
  trace="$work/start$i.trace"
  t0=$(date +%s%N)
  (cd "$work/start$i" && KERVO_TRACE_FRAMES="$trace" exec "$bin") &
  kervo_pid=$!
  wait_lines "$trace" 1
  first=$(head -n 1 "$trace" | cut -d' ' -f2)
  echo $((first - t0 / 1000)) >>"$work/startup"
  kill -TERM "$kervo_pid"
  wait "$kervo_pid" || true
  kervo_pid=""
done
printf 'start-up, exec to first frame: median %.1f ms, slowest %.1f ms\n' \
  "$(quantile 0.5 <"$work/startup" | awk '{ print $1 / 1000 }')" \
  "$(quantile 1 <"$work/startup" | awk '{ print $1 / 1000 }')"

# One program for the rest, its frames traced.
mkdir "$work/run"
trace="$work/run.trace"
export KERVO_TRACE_FRAMES="$trace"
launch "$bin" "$work/run"
unset KERVO_TRACE_FRAMES
wait_lines "$trace" 1
if grep -qE '/(libGL|libGLX|libEGL)[._]|swrast|_dri\.so' "/proc/$kervo_pid/maps"; then
  echo "OpenGL: loaded"
else
  echo "OpenGL: not loaded"
fi
# Picture pixel (x, y) as a desktop position.
at() { echo "$((win_x + $1 * 2)) $((win_y + $2 * 2))"; }

# (a) Idle: the pointer off the window, nothing happening.
xdotool mousemove 0 0
sleep 1
t0=$(cpu_ticks "$kervo_pid") n0=$(cpu_ns "$kervo_pid")
sleep 10
echo "idle CPU over 10 s: $(percent "$t0" "$(cpu_ticks "$kervo_pid")" "$n0" "$(cpu_ns "$kervo_pid")" 10)"

# (c) The pointer moving on a circle over the picture, a step every 4 ms, for 5 s.
moves=$(awk -v x0="$win_x" -v y0="$win_y" 'BEGIN {
  for (i = 0; i < 1250; i++) {
    a = i * 0.02
    printf "mousemove %d %d sleep 0.004 ", x0 + 640 + 400 * cos(a), y0 + 480 + 300 * sin(a)
  }
}')
frames0=$(wc -l <"$trace")
t0=$(cpu_ticks "$kervo_pid") n0=$(cpu_ns "$kervo_pid") s0=$(date +%s%N)
# shellcheck disable=SC2086
xdotool $moves
t1=$(cpu_ticks "$kervo_pid") n1=$(cpu_ns "$kervo_pid") s1=$(date +%s%N)
seconds=$(awk -v a="$s0" -v b="$s1" 'BEGIN { printf "%.2f", (b - a) / 1e9 }')
frames=$(($(wc -l <"$trace") - frames0))
echo "pointer motion CPU over $seconds s: $(percent "$t0" "$t1" "$n0" "$n1" "$seconds")," \
  "$frames frames"

# (b) Clicks in 200 different cells, each a moment after the pointer got there.
clicks=""
for i in $(seq 0 199); do
  r=$((i / 16)) c=$((i % 16))
  clicks+="mousemove $(at $((207 + 15 * c)) $((157 + 15 * r))) sleep 0.02 click 1 sleep 0.02 "
done
frames0=$(wc -l <"$trace")
# shellcheck disable=SC2086
xdotool $clicks
sleep 0.2
tail -n +$((frames0 + 1)) "$trace" | awk '$3 == "button" { print $2 - $1 }' >"$work/latency"
count=$(wc -l <"$work/latency")
printf 'click to frame on screen over %d clicks: median %d us, 99th percentile %d us\n' \
  "$count" "$(quantile 0.5 <"$work/latency")" "$(quantile 0.99 <"$work/latency")"

# (a) Idle in the Save File dialog's name box, the caret blinking.
xdotool windowfocus --sync "$window" key alt+f Down Return
sleep 1
t0=$(cpu_ticks "$kervo_pid") n0=$(cpu_ns "$kervo_pid")
sleep 10
echo "idle CPU in the name box over 10 s: $(percent "$t0" "$(cpu_ticks "$kervo_pid")" "$n0" "$(cpu_ns "$kervo_pid")" 10)"

# (d) The most memory it held resident through all of the above.
echo "peak resident memory: $(awk '/^VmHWM/ { printf "%.1f MiB", $2 / 1024 }' "/proc/$kervo_pid/status")"

kill -TERM "$kervo_pid"
wait "$kervo_pid" || true
kervo_pid=""
