# shellcheck shell=bash
# Helpers for driving the program in a private Xvfb, sourced by the window test and the window
# benchmarks. They expect `set -euo pipefail` and set the globals named in each comment, which
# only their callers read.
# shellcheck disable=SC2034

readonly kervo_title="KERVO - Mouse pointer for 16 color VGA"

# Takes the script's one argument, the program, into bin and makes the scratch directory work;
# on exit the program and Xvfb are stopped and work removed.
take_program() {
  if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PATH_TO_KERVO" >&2
    exit 2
  fi
  bin=$(realpath "$1")
  work=$(mktemp -d)
  trap 'stop_kervo; stop_xvfb; rm -rf "$work"' EXIT
}

# CPU time of process $1 so far: utime + stime from /proc/PID/stat, in clock ticks.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# Starts Xvfb (1920x1080 unless $1 gives another size) on a display that no other server holds
# and exports DISPLAY; sets xvfb_pid. The server takes the first free display itself and says
# which (-displayfd), so that stages started side by side never share one. Like a desktop, and
# unlike a bare X server, it does not reset itself each time its last client leaves, which would
# hold up the next one's start.
start_xvfb() {
  local n="" said size=${1:-1920x1080}
  said=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$said" >/dev/null 2>&1 &
  xvfb_pid=$!
  # It writes the number once it takes clients.
  for _ in $(seq 200); do
    n=$(head -n 1 "$said")
    [ -n "$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$said"
  if [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
    export DISPLAY=":$n"
    # The program must find this server, not the desktop's Wayland one.
    unset WAYLAND_DISPLAY
    return 0
  fi
  stop_xvfb
  echo "cannot start Xvfb" >&2
  return 1
}

stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

# Starts the program in directory $2 (where it keeps its files) with the binary $1 and any
# further arguments, its output going to $2.log, and waits for its window; sets kervo_pid,
# window, win_x, win_y, win_w, win_h.
launch() {
  (cd "$2" && exec "$1" "${@:3}") >"$2.log" 2>&1 &
  kervo_pid=$!
  window=$(timeout 10 xdotool search --sync --name "^$kervo_title\$" | head -n 1) || true
  if [ -z "$window" ]; then
    echo "no window titled \"$kervo_title\" appeared" >&2
    return 1
  fi
  read_geometry
}

# Sets win_x, win_y, win_w, win_h from the window's geometry.
read_geometry() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$window")"
  win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
}

# Waits up to $2 seconds for process $1 to end; sets exit_status (empty when it did not end).
wait_exit() {
  exit_status=""
  for _ in $(seq $(($2 * 20))); do
    if ! kill -0 "$1" 2>/dev/null; then
      exit_status=0
      wait "$1" || exit_status=$?
      return 0
    fi
    sleep 0.05
  done
}

# Stops the program if it still runs.
stop_kervo() {
  if [ -n "${kervo_pid:-}" ] && kill -0 "$kervo_pid" 2>/dev/null; then
    kill -KILL "$kervo_pid" 2>/dev/null || true
    wait "$kervo_pid" 2>/dev/null || true
  fi
  kervo_pid=""
}
