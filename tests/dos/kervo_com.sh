#!/usr/bin/env bash
# KERVO.COM in DOSBox with DOSBox's own mouse driver on a private Xvfb, driven from outside with
# keys and clicks into DOSBox's window, against the editor over the scripted host for the same
# script (kervo_dos_screens): at each shot the two screens must be the same pixel for pixel, the
# pointer's box aside; then the exit status, and the folder, byte for byte, each file that the
# desktop editor leaves and no other. Each scenario is a fresh DOSBox in a fresh folder. Two run
# KERVO.COM as on a PC with no mouse driver (through no_driver.asm's loader): it works from the
# keyboard, its screens as the desktop's. Others run it through dos_rules.asm's loader, under the
# break and critical-error handling of MS-DOS that DOSBox leaves out, or with little memory free;
# after each the loader must find interrupts 1Bh, 23h, 24h and BREAK as it set them.
# Usage: tests/dos/kervo_com.sh BUILD_DIR KERVO.COM [SCENARIO...]   (all of them by default)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=tests/window/x11.sh
source "$root/tests/window/x11.sh"
# shellcheck source=tests/dos/dosbox.sh
source "$here/dosbox.sh"
if [ $# -lt 2 ] || [ ! -x "$1/kervo_dos_screens" ] || [ ! -f "$2" ]; then
  echo "usage: $0 BUILD_DIR KERVO.COM [SCENARIO...] (with kervo_dos_screens built)" >&2
  exit 2
fi
build=$(realpath "$1")
com=$(realpath "$2")
shift 2
need_tools dosbox nasm Xvfb xdpyinfo xdotool import convert compare
scratch_beside_dosbox

fail() {
  local keep
  keep=$(mktemp -d /tmp/kervo-com-failure.XXXXXX)
  cp -r "$work"/. "$keep"/ 2>/dev/null || true
  echo "FAIL: $*" >&2
  echo "(the screens, both folders and DOSBox's output kept in $keep)" >&2
  exit 1
}

# The scenarios: a name, then the script's lines. Every one ends the editor. Cell (r, c) has its
# centre at (207 + 15c, 157 + 15r); the menus drop at (8, 39) and (46, 39). A text box is shot
# only once its entry has ended: its caret blinks by the BIOS clock, which runs in DOSBox and
# stands still on the scripted host, and its blinks are a pixel longer at each end than the
# first caret.
declare -A scripts
scripts[effects]="shot start
key alt+e
key Return
click 207 157
shot blacken
key alt+e
key Down
key Return
click 222 157
shot whiten
key alt+e
key Down
key Down
key Return
click 237 157
shot transparency
key alt+e
key Down
key Down
key Down
key Return
click 252 157
shot reversal
key alt+x"
scripts[menus]="shot start
click 20 32
shot file-menu
key Escape
shot file-closed
click 66 32
shot effects-menu
click 70 64
click 300 250
shot clicked-effect
key alt+f
key Down
shot file-down
key Escape
rclick 400 400"
scripts[save]="shot start
click 207 157
click 252 202
key alt+f
key Down
key Return
type arrow
key Return
shot typed
click 280 310
shot saved
rclick 500 100"
scripts[cancel]="shot start
key alt+f
key Down
key Return
type gone
key Return
click 370 310
shot cancelled
key alt+x"
# Opening the editor's arrow, painting over it and saving it under another name; a broken file
# (two words) ends the editor before its screen with status 1.
scripts[open]="shot opened
click 327 337
key alt+f
key Down
key Return
type copy
key Return
click 280 310
shot saved
key alt+x"
scripts[broken]=""
# The largest file that KERVO.COM reads, 8 KB (the arrow, then a comment), fits in its heap.
scripts[largest]="shot opened
key alt+x"
# A pointer file that may only be read opens as any other. DOSBox opens a file for writing only
# where its own user may write it: when the test runs as root, DOSBox runs as nobody, who owns the
# drive but not the file.
scripts[read-only]="shot opened
key alt+x"
declare -A read_only=([read-only]=1)
declare -A opens=([open]=arrow.msh [broken]=broken.msh [largest]=largest.msh [read-only]=arrow.msh)
printf '{0x0001, 0x0002};\n' >"$work/broken.msh"
cp "$root/docs/arrow.msh" "$work/arrow.msh"
{
  cat "$work/arrow.msh"
  printf '/*%*s*/' $((8192 - $(stat -c %s "$work/arrow.msh") - 4)) ''
} >"$work/largest.msh"
# A folder that takes no screen-area save file (a folder in the place of each): the areas are kept
# in memory, on DOS in the conventional memory DOS gives out, and the screens come back all the
# same.
scripts[unwritable]="shot start
click 207 157
key alt+f
shot file-menu
key Escape
shot file-closed
key alt+e
key Down
key Return
click 222 172
shot whitened
key alt+f
key Down
key Return
type kept
key Return
shot typed
click 280 310
shot saved
rclick 400 400"
declare -A taken=([unwritable]='temp1.$$$ mfile.$$$ meffects.$$$ tempsav.$$$')
# A drive with not a byte free, where an older OLD.MSH must stay whole: DOSBox counts bytes as
# written that its host cannot keep. The areas are kept in memory, the save says it failed, and
# the editor goes on as on the desktop's full disk.
scripts[full]="shot opened
key alt+f
shot file-menu
key Escape
shot file-closed
key alt+f
key Down
key Return
type old
key Return
click 280 310
shot cannot-write
key Return
shot after
key alt+x"
opens[full]=hand.msh
declare -A full=([full]=old.msh)
cp "$root/data/pointers/hand.msh" "$work/hand.msh"
cp "$root/docs/arrow.msh" "$work/old.msh"

# No mouse driver: interrupt 33h at 0000:0000, or at an IRET.
keys_only="shot start
key alt+f
shot file-menu
key Escape
key alt+e
key Down
key Return
shot effect-chosen
key alt+x"
scripts[no-driver]=$keys_only
scripts[no-driver-iret]=$keys_only
declare -A loaders=([no-driver]="" [no-driver-iret]="-DAT_IRET")
# Ctrl+C looked for under BREAK ON as a menu opens, Ctrl+Break as the other opens, Ctrl+Break's
# 23h as the Save File dialog opens, and a write-protected disk under the save (dos_rules.asm):
# each does nothing, and the save fails as on the desktop's full disk, with its message.
scripts[breaks]="shot start
key alt+f
shot file-menu
key Escape
key alt+e
shot effects-menu
key Escape
key alt+f
key Down
key Return
type copy
key Return
click 280 310
shot cannot-write
key Return
shot after
key alt+x"
declare -A rules=([breaks]="-DEVENTS")
declare -A failing=([breaks]=1)
# A file that ends the editor at its start: the vectors are put back all the same.
scripts[start-error]=""
rules[start-error]=""
opens[start-error]=broken.msh
# Memory: with 50 KB free (less than its segment) or 100 KB (less than its flood fill takes
# besides) the editor ends at once with one line, before it has changed anything; with 122 KB it
# works, the screen areas in their files.
no_memory="1 kervo: not enough memory: KERVO.COM needs 118 KB free"
scripts[low-memory]=""
rules[low-memory]="-DLEAVE=50"
scripts[short-memory]=""
rules[short-memory]="-DLEAVE=100"
declare -A ends=([low-memory]=$no_memory [short-memory]=$no_memory)
scripts[tight-memory]=${scripts[save]}
rules[tight-memory]="-DLEAVE=122"
scripts[new]="shot start
click 300 250
shot painted
key alt+f
key Return
shot new
click 20 32
click 30 93"

# The count of pixels that differ between two screens outside the pointer's box at (x, y), the
# driver's arrow with its hot spot at its tip, and a pixel around it.
differ() {
  local box="rectangle $(($3 - 1)),$(($4 - 1)) $(($3 + 16)),$(($4 + 16))"
  convert "$1" -fill black -draw "$box" "$work/masked_a.png"
  convert "$2" -fill black -draw "$box" "$work/masked_b.png"
  compare -metric AE "$work/masked_a.png" "$work/masked_b.png" null: 2>&1 | cut -d' ' -f1 || true
}

start_xvfb
scenarios=("$@")
[ $# -gt 0 ] || scenarios=(effects menus save cancel new open broken largest read-only unwritable
  full no-driver no-driver-iret breaks start-error low-memory short-memory tight-memory)
for name in "${scenarios[@]}"; do
  [ -n "${scripts[$name]+set}" ] || fail "no scenario $name"
  older=${full[$name]:-}
  if [ -n "$older" ] && [ "$(id -u)" != 0 ]; then
    echo "skipped: $name (a full drive is a tmpfs, which only root can mount)"
    continue
  fi
  dir="$work/$name"
  mkdir -p "$dir/dos" "$dir/desk" "$dir/want" "$dir/home"
  printf '%s\n' "${scripts[$name]}" | sed '/^$/d' >"$dir/script"
  file=${opens[$name]:-}
  for taken_name in ${taken[$name]:-}; do
    mkdir "$dir/desk/$taken_name" "$dir/dos/$taken_name"
  done
  if [ -n "$file" ]; then
    cp "$work/$file" "$dir/desk/$file"
    cp "$work/$file" "$dir/dos/$(echo "$file" | tr '[:lower:]' '[:upper:]')"
  fi
  as_user=()
  if [ -n "${read_only[$name]:-}" ]; then
    chmod 444 "$dir/desk/$file" "$dir/dos/$(echo "$file" | tr '[:lower:]' '[:upper:]')"
    if [ "$(id -u)" = 0 ]; then
      as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
      chmod 711 "$work" "$dir"
      chown 65534:65534 "$dir/dos" "$dir/home"
    fi
  fi
  if [ -n "$older" ]; then
    cp "$work/$older" "$dir/desk/$older"
    cp "$work/$older" "$dir/dos/$(echo "$older" | tr '[:lower:]' '[:upper:]')"
  fi
  ending=${ends[$name]:-}
  if [ -n "$ending" ]; then
    echo "${ending%% *}" >"$dir/want/status"
  else
    full_disk=${older:+--full}
    [ -z "${failing[$name]:-}" ] || full_disk=--full
    (cd "$dir/desk" && "$build/kervo_dos_screens" ${full_disk:+"$full_disk"} "$dir/script" "$dir/want" \
      ${file:+"$file"}) 2>"$dir/desk.log" ||
      fail "$name: the scripted host did not run the script"
  fi
  cp "$com" "$dir/dos/KERVO.COM"
  run="KERVO $(echo "$file" | tr '[:lower:]' '[:upper:]')"
  if [ -n "${loaders[$name]+set}" ]; then
    # shellcheck disable=SC2086
    nasm -f bin -i "$here/" ${loaders[$name]} -DPROGRAM='"KERVO.COM"' "$here/no_driver.asm" \
      -o "$dir/dos/NODRV.COM"
    run=NODRV
  fi
  if [ -n "${rules[$name]+set}" ]; then
    # shellcheck disable=SC2086
    nasm -f bin -i "$here/" ${rules[$name]} "$here/dos_rules.asm" -o "$dir/dos/RULES.COM"
    run="RULES${run#KERVO}"
  fi
  # The exit status as DOS batch files can tell it: ERRORLEVEL n holds for n and above.
  {
    echo "@ECHO OFF"
    echo "$run"
    for s in 255 1 0; do echo "IF ERRORLEVEL $s GOTO S$s"; done
    # The status needs room on a full drive.
    for s in 255 1 0; do
      printf ':S%s\n%sECHO %s>STATUS.TXT\nGOTO END\n' "$s" "${older:+DEL FILL$'\n'}" "$s"
    done
    echo ":END"
    echo "EXIT"
  } | sed 's/$/\r/' >"$dir/dos/RUN.BAT"
  if [ -n "$older" ]; then
    mv "$dir/dos" "$dir/ready"
    mkdir "$dir/dos"
    full_drive "$dir/dos" "$dir/ready"/* || fail "$name: the drive could not be filled"
  fi
  dosbox_conf "$dir/dos" RUN.BAT >"$dir/dosbox.conf"
  chmod a+r "$dir/dosbox.conf"
  HOME="$dir/home" SDL_AUDIODRIVER=dummy timeout -k 5 300 \
    "${as_user[@]}" dosbox -conf "$dir/dosbox.conf" -noconsole >"$dir/dosbox.log" 2>&1 &
  dosbox_pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^DOSBox' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    # A program that ends at once may take DOSBox's window with it before it is found.
    [ -s "$dir/script" ] || kill -0 "$dosbox_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || [ ! -s "$dir/script" ] || fail "$name: no DOSBox window"
  # The desktop pointer goes where the driver's reset puts the DOS one, where the script's
  # pointer starts.
  x=320 y=240
  [ -z "$window" ] || xdotool mousemove --window "$window" "$x" "$y" 2>/dev/null || true
  while read -r what a b; do
    case "$what" in
      key) xdotool key --window "$window" "$a" 2>/dev/null || true ;;
      type) xdotool type --window "$window" --delay 150 "$a" 2>/dev/null || true ;;
      click | rclick)
        button=1
        [ "$what" = click ] || button=3
        x=$a y=$b
        xdotool mousemove --window "$window" "$x" "$y" 2>/dev/null ||
          fail "$name: DOSBox's window is gone before a click: the editor ended early"
        sleep 0.3
        # Buttons as the X server's own input (XTEST): DOSBox ignores sent button events.
        xdotool mousedown "$button"
        sleep 0.3
        xdotool mouseup "$button" ;;
      shot)
        # The screen settles when DOSBox has run the program that far. The import is bounded:
        # it waits forever on a window that a program ended early took away.
        count="no picture"
        for _ in $(seq 60); do
          if timeout 5 import -window "$window" "$dir/$a.png" 2>/dev/null; then
            count=$(differ "$dir/$a.png" "$dir/want/$a.png" "$x" "$y")
            [ "$count" = 0 ] && break
          fi
          kill -0 "$dosbox_pid" 2>/dev/null || break
          sleep 0.25
        done
        [ "$count" = 0 ] || fail "$name: screen $a: $count pixels differ ($dir/$a.png, $dir/want/$a.png)"
        echo "ok: $name, $a" ;;
    esac
    sleep 0.4
  done <"$dir/script"
  wait_exit "$dosbox_pid" 30
  [ -n "$exit_status" ] || fail "$name: the editor did not end"
  dosbox_pid=""
  got=$(tr -d '\r\n ' <"$dir/dos/STATUS.TXT" 2>/dev/null || echo none)
  [ "$got" = "$(cat "$dir/want/status")" ] ||
    fail "$name: exit status $got, where the desktop editor ends with $(cat "$dir/want/status")"
  if [ -n "${rules[$name]+set}" ]; then
    vectors=$(tr -d '\r\n' <"$dir/dos/VECTORS.TXT" 2>/dev/null || echo "not checked")
    [ "$vectors" = kept ] || fail "$name: after the editor the loader found changed: $vectors"
    said=$(tr -d '\r' <"$dir/dos/STDERR.TXT")
    [ -z "$ending" ] || [ "$said" = "${ending#* }" ] ||
      fail "$name: the editor said '$said', not '${ending#* }'"
    echo "ok: $name, interrupts 1Bh, 23h, 24h and BREAK as they were${said:+; said \"$said\"}"
  fi
  rm -f "$dir/dos/KERVO.COM" "$dir/dos/RUN.BAT" "$dir/dos/STATUS.TXT" "$dir/dos/NODRV.COM" \
    "$dir/dos/FILL" "$dir/dos/RULES.COM" "$dir/dos/VECTORS.TXT" "$dir/dos/STDERR.TXT"
  left=$(cd "$dir/dos" && ls -A | tr '[:upper:]' '[:lower:]' | sort | tr '\n' ' ')
  [ "$left" = "$(cd "$dir/desk" && ls -A | sort | tr '\n' ' ')" ] ||
    fail "$name: the folder holds '$left', the desktop's '$(cd "$dir/desk" && ls -A | tr '\n' ' ')'"
  for f in "$dir/desk"/*; do
    [ -f "$f" ] || continue
    cmp -s "$f" "$dir/dos/$(basename "$f" | tr '[:lower:]' '[:upper:]')" ||
      fail "$name: $(basename "$f") is not the desktop's, byte for byte"
  done
  echo "ok: $name, status $got, folder ${left:-empty}"
done
echo "KERVO.COM test passed"
