#!/usr/bin/env bash
# SHOW.COM, as kervo-msh com writes it, on a PC with no mouse driver loaded: DOSBox always has
# one, so a loader of this test's own (no_driver.asm) points interrupt 33h at 0000:0000, or at
# an IRET, runs SHOW.COM and puts the driver back. Each time SHOW.COM must say that no driver is
# loaded and end with errorlevel 1, and DOSBox must get control back and run the rest of its
# autoexec. DOSBox runs on SDL's dummy video driver, with a time limit; nothing is left behind.
# Usage: tests/dos/no_driver.sh BUILD_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/dos/dosbox.sh
source "$here/dosbox.sh"
root=$(cd "$here/../.." && pwd)
if [ $# -ne 1 ] || [ ! -x "$1/kervo-msh" ]; then
  echo "usage: $0 BUILD_DIR (with kervo-msh built)" >&2
  exit 2
fi
build=$(realpath "$1")
need_tools dosbox nasm
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "DOSBox said: $(tail -5 "$work/dosbox.log" 2>/dev/null)" >&2
  exit 1
}

mkdir "$work/dos" "$work/home"
"$build/kervo-msh" com "$root/docs/arrow.msh" -o "$work/dos/SHOW.COM" || fail "kervo-msh com failed"
nasm -f bin -i "$here/" "$here/no_driver.asm" -o "$work/dos/ZERO.COM"
nasm -f bin -i "$here/" -DAT_IRET "$here/no_driver.asm" -o "$work/dos/IRET.COM"

# Each loader's output goes to a file of its name; a second file says errorlevel 1, exactly.
# DOSBox opens a line's redirection before it weighs the IF, so that file is there whatever the
# errorlevel: only the 1 in it counts.
dosbox_conf "$work/dos" "ZERO.COM > ZERO.OUT
IF ERRORLEVEL 1 IF NOT ERRORLEVEL 2 ECHO 1 > ZERO.LVL
IRET.COM > IRET.OUT
IF ERRORLEVEL 1 IF NOT ERRORLEVEL 2 ECHO 1 > IRET.LVL
ECHO back > BACK.TXT
exit" >"$work/dosbox.conf"

# HOME keeps DOSBox's own settings file out of the user's home; the time limit ends a hang.
status=0
HOME="$work/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 30 \
  dosbox -conf "$work/dosbox.conf" -noconsole >"$work/dosbox.log" 2>&1 || status=$?
case "$status" in
  0) ;;
  124 | 137) fail "DOSBox did not end within 30 s: SHOW.COM never gave control back" ;;
  *) fail "DOSBox ended with status $status" ;;
esac

message=$'No mouse driver is loaded.\r'
declare -A at=([ZERO]="0000:0000" [IRET]="an IRET")
for vector in ZERO IRET; do
  [ -f "$work/dos/$vector.OUT" ] || fail "$vector: SHOW.COM never ran"
  said=$(cat "$work/dos/$vector.OUT")
  [ "$said" = "$message" ] || fail "$vector: SHOW.COM said '${said//$'\r'/}', not '${message%$'\r'}'"
  [ "$(tr -d '\r\n' <"$work/dos/$vector.LVL")" = 1 ] ||
    fail "$vector: SHOW.COM did not end with errorlevel 1"
  echo "ok: interrupt 33h at ${at[$vector]}: \"${message%$'\r'}\", errorlevel 1"
done
[ -f "$work/dos/BACK.TXT" ] || fail "DOSBox did not get control back after SHOW.COM"
echo "no-driver test passed: DOSBox got control back"
