#!/usr/bin/env bash
# KERVO.ZIP as a DOS user meets it: unpacked into a folder that DOSBox takes as drive C:, where
# KERVO --version tells the release's version and KERVO ARROW.MSH shows the editor with the
# gallery's arrow painted, until Alt+X ends it with status 1.
# Usage: tests/release/dosbox.sh KERVO.ZIP VERSION [SCREENSHOT.png]   (the screen kept there)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=tests/window/x11.sh
source "$root/tests/window/x11.sh"
# shellcheck source=tests/dos/dosbox.sh
source "$root/tests/dos/dosbox.sh"
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 KERVO.ZIP VERSION [SCREENSHOT.png]" >&2
  exit 2
fi
zip=$(realpath "$1")
version=$2
keep=${3:-}
need_tools dosbox unzip xdotool import Xvfb
scratch_beside_dosbox
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/c" "$work/home"
unzip -q "$zip" -d "$work/c"
printf '%s\r\n' "@ECHO OFF" "KERVO --version >VER.TXT" "KERVO ARROW.MSH" \
  "IF ERRORLEVEL 2 GOTO OTHER" "IF ERRORLEVEL 1 GOTO ONE" ":OTHER" "ECHO other>STATUS.TXT" \
  "GOTO END" ":ONE" "ECHO 1>STATUS.TXT" ":END" "EXIT" >"$work/c/RUN.BAT"
dosbox_conf "$work/c" RUN.BAT >"$work/dosbox.conf"
start_xvfb 1024x768
HOME="$work/home" SDL_AUDIODRIVER=dummy timeout -k 5 120 \
  dosbox -conf "$work/dosbox.conf" -noconsole >"$work/dosbox.log" 2>&1 &
dosbox_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^DOSBox' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no DOSBox window"

# The editor's screen, once drawn: 640 x 480, the title bar's blue, and in the grid (cell (r, c)
# centred at (207 + 15c, 157 + 15r)) the arrow's black cells (1, 0) and (15, 8), the last painted,
# beside the transparent (15, 15).
pixel() { convert "$work/screen.png" -crop "1x1+$1+$2" -format '%[hex:p{0,0}]' info:; }
drawn=""
editor_drawn() { [[ $drawn == 0000AA\ 000000\ 000000\ * ]] && [ "${drawn##* }" != 000000 ]; }
for _ in $(seq 80); do
  if import -window "$window" "$work/screen.png" 2>/dev/null &&
    [ "$(identify -format '%wx%h' "$work/screen.png")" = 640x480 ]; then
    drawn="$(pixel 320 12) $(pixel 207 172) $(pixel 327 382) $(pixel 432 382)"
    editor_drawn && break
  fi
  kill -0 "$dosbox_pid" 2>/dev/null || break
  sleep 0.25
done
[ -z "$keep" ] || cp "$work/screen.png" "$keep"
editor_drawn ||
  fail "KERVO.COM showed no editor with the arrow (title, cells (1, 0), (15, 8), (15, 15): '$drawn')"
# Alt+X as the X server's own input (XTEST), to the window under the pointer.
xdotool mousemove --window "$window" 320 240 key alt+x
wait_exit "$dosbox_pid" 30
[ -n "$exit_status" ] || fail "KERVO.COM did not end after Alt+X"
dosbox_pid=""
[ "$(cat "$work/c/VER.TXT" 2>/dev/null)" = "kervo $version"$'\r' ] ||
  fail "KERVO --version said '$(cat "$work/c/VER.TXT" 2>/dev/null)', not kervo $version"
[ "$(tr -d '\r\n ' <"$work/c/STATUS.TXT" 2>/dev/null)" = 1 ] ||
  fail "KERVO.COM ended with status '$(cat "$work/c/STATUS.TXT" 2>/dev/null)' after Alt+X, not 1"
echo "KERVO.ZIP's KERVO.COM runs in DOSBox: version $version, the arrow painted, status 1 after Alt+X"
