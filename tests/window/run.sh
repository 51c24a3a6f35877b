#!/usr/bin/env bash
# The program in a real X window, on a private Xvfb: it opens at 2x on a 1920x1080 desktop, a
# click in a grid cell paints that cell black and changes nothing else, at 2x and after a
# resize to 1x with black borders; a press released outside the window ends the click there; Alt+X ends it with status 1 and the right button with 0;
# SIGTERM, SIGINT and SIGHUP end it with 0, the X server going away with 1; a shape painted
# and saved through the menus and the dialog is exact (Shift+Down moves a menu's highlight,
# Ctrl+Esc closes a menu, Alt with keypad digits types a character), Cancel writes nothing,
# File, Exit ends with 255; that file opened again shows its shape and saves the same bytes;
# clicks the editor is not waiting for (on Save while the name is typed, a double click on Save,
# the right button during the press animation, both buttons at once) do nothing; no run leaves
# a file behind; without a display it says so in one line and ends with status 1, whether or
# not SDL's offscreen driver could have run it unseen. Each check that some input did nothing
# first waits for a sign that the program has handled it (a later click's cell painted, a file
# come or gone), so that a slow machine cannot pass it by doing nothing yet; so does each step
# that must wait for the program (a dialog open, a name's entry over, a frame shown).
# Usage: tests/window/run.sh PATH_TO_KERVO
# at's "X Y" is split on purpose, into xdotool's two arguments.
# shellcheck disable=SC2046
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/stage.sh
source "$here/../stage.sh"
# shellcheck source=tests/window/x11.sh
source "$here/x11.sh"
need_tools Xvfb xdpyinfo xdotool import convert compare
take_program "$@"

fail() {
  local keep
  keep=$(mktemp -d /tmp/kervo-window-failure.XXXXXX)
  cp "$work"/*.png "$work"/*.log "$keep"/ 2>/dev/null || true
  echo "FAIL: $*" >&2
  echo "(screenshots and the program's output kept in $keep)" >&2
  exit 1
}

# Grey 44 and 35 of the grid, 6-bit DAC values widened to 8 bits as (c << 2) | (c >> 4).
readonly background="#B2B2B2" grid_line="#8E8E8E" black="#000000"

# The picture's place in the window: whole-number scale, centred.
place_picture() {
  scale=$((win_w / 640 < win_h / 480 ? win_w / 640 : win_h / 480))
  left=$(((win_w - 640 * scale) / 2))
  top=$(((win_h - 480 * scale) / 2))
}

# "w h x y" in window pixels of cell (r, c)'s interior: x 201+15c..214+15c, y 151+15r..164+15r.
cell_box() {
  echo "$((14 * scale)) $((14 * scale)) $((left + (201 + 15 * $2) * scale)) $((top + (151 + 15 * $1) * scale))"
}

# The grid line left of cell (r, c), beside its interior.
line_box() {
  echo "$scale $((14 * scale)) $((left + (200 + 15 * $2) * scale)) $((top + (151 + 15 * $1) * scale))"
}

# Saves the window's part of the screen to $1 as it is.
grab() {
  import -window root -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$1"
}

# Whether image $1 shows the pointer, the driver's arrow, with its tip at screen pixel (x, y):
# black, white, black in the row below the tip. The places this is asked about have no such
# row of their own (the grey frame's corner, a grey button with black letters).
pointer_in() {
  local row=$(($3 + 1))
  [ "$(convert "$1" -format "$(pixel_format "$2" "$row") $(pixel_format $(($2 + 1)) "$row") $(pixel_format $(($2 + 2)) "$row")" info:)" = "000000 FFFFFF 000000" ]
}

# ImageMagick's format for the colour, as RRGGBB, of screen pixel (x, y) in a shot.
pixel_format() {
  echo "%[hex:p{$((left + $1 * scale)),$((top + $2 * scale))}]"
}

# Saves the window to $1 with the desktop pointer off the window (its top-left corner is inside
# the desktop's, so (0, 0) is outside), once the picture's pointer has followed it to the
# screen's corner, where it stays out of what the checks look at.
shot() {
  xdotool mousemove 0 0
  for _ in $(seq 50); do
    grab "$1"
    pointer_in "$1" 0 0 && return 0
    sleep 0.1
  done
  fail "the pointer did not follow the desktop's to the corner of the screen"
}

# The distinct colours, as #RRGGBB, of image $1 in the box "w h x y" given as $2.
colours() {
  local w h x y
  read -r w h x y <<<"$2"
  convert "$1" -crop "${w}x${h}+${x}+${y}" +repage -unique-colors -depth 8 txt:- |
    grep -o '#[0-9A-F]\{6\}' | sort -u | tr '\n' ' ' | sed 's/ $//'
}

# Takes shots into $1 until cell (r, c) shows only colour $4, for up to 5 seconds.
shot_until_cell() {
  for _ in $(seq 25); do
    shot "$1"
    [ "$(colours "$1" "$(cell_box "$2" "$3")")" = "$4" ] && return 0
    sleep 0.15
  done
  return 1
}

# The number of pixels that differ between images $1 and $2 outside cell (r, c)'s interior.
differences_outside_cell() {
  local w h x y
  read -r w h x y <<<"$(cell_box "$3" "$4")"
  local box="rectangle $x,$y $((x + w - 1)),$((y + h - 1))"
  convert "$1" -fill black -draw "$box" "$work/masked_a.png"
  convert "$2" -fill black -draw "$box" "$work/masked_b.png"
  compare -metric AE "$work/masked_a.png" "$work/masked_b.png" null: 2>&1 | cut -d' ' -f1 || true
}

# Clicks cell (r, c) in the middle and checks that it alone turned black.
click_cell() {
  local r=$1 c=$2 before="$work/before_$1_$2.png" after="$work/after_$1_$2.png"
  shot_until_cell "$before" "$r" "$c" "$background" ||
    fail "cell ($r, $c) is not the grid's grey ($(colours "$before" "$(cell_box "$r" "$c")"))"
  [ "$(colours "$before" "$(line_box "$r" "$c")")" = "$grid_line" ] ||
    fail "no grid line left of cell ($r, $c) at scale $scale"
  xdotool mousemove $((win_x + left + (207 + 15 * c) * scale)) \
    $((win_y + top + (157 + 15 * r) * scale)) click 1
  # The frames may take a moment; what is still wrong after 5 seconds is wrong.
  local cell changed
  for _ in $(seq 25); do
    shot "$after"
    cell=$(colours "$after" "$(cell_box "$r" "$c")")
    changed=$(differences_outside_cell "$before" "$after" "$r" "$c")
    [ "$cell" = "$black" ] && [ "$changed" = 0 ] && return 0
    sleep 0.15
  done
  [ "$cell" = "$black" ] || fail "cell ($r, $c) did not turn black ($cell)"
  fail "clicking cell ($r, $c) changed $changed pixels outside it"
}

# Checks that process $1 ended within 5 seconds with status $2 and left directory $3 empty.
expect_end() {
  wait_exit "$1" 5
  [ -n "$exit_status" ] || fail "$4: the program did not end"
  [ "$exit_status" = "$2" ] || fail "$4: exit status $exit_status, expected $2"
  kervo_pid=""
  [ -z "$(ls -A "$3")" ] || fail "$4: left files behind: $(ls -A "$3")"
}

# Without a display: one line on stderr, status 1, no hang, no file. SDL would fall back to
# its offscreen driver unless told which to use; with a login's runtime directory and without.
mkdir "$work/no_display" "$work/runtime"
for setting in "DISPLAY=:1000 SDL_VIDEODRIVER=x11" "-u DISPLAY" "-u DISPLAY XDG_RUNTIME_DIR=$work/runtime" \
  "-u XDG_RUNTIME_DIR DISPLAY=:1000"; do
  status=0
  # shellcheck disable=SC2086
  message=$(cd "$work/no_display" &&
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER $setting timeout 10 "$bin" 2>&1 >/dev/null) ||
    status=$?
  [ "$status" = 1 ] || fail "without a display ($setting): exit status $status, expected 1"
  if [ "$(printf '%s\n' "$message" | wc -l)" != 1 ] ||
    [[ $message != "kervo: cannot open a window: "* ]]; then
    fail "without a display ($setting) it said: $message"
  fi
  [ -z "$(ls -A "$work/no_display")" ] || fail "without a display: left $(ls -A "$work/no_display")"
done

start_xvfb 1920x1080

# A click at 2x, a press released outside the window, then a click at 1x in a larger window,
# then Alt+X.
mkdir "$work/clicks"
launch "$bin" "$work/clicks" || fail "the program did not open its window"
[ "$(xdotool getwindowname "$window")" = "$kervo_title" ] || fail "wrong window title"
place_picture
if [ "$win_w" != 1280 ] || [ "$win_h" != 960 ]; then
  fail "the window is ${win_w}x$win_h on a 1920x1080 desktop, not 1280x960"
fi
click_cell 3 4

# A press in a cell and a release outside the window: the click ends where the button went up,
# outside the grid, so the cell keeps its grey, and the program reads keys again (Alt+X below).
shot_until_cell "$work/before_drag.png" 2 2 "$background" || fail "cell (2, 2) is not grey"
# No pause is needed between them: the program takes every press and release in order, where it
# happened.
xdotool mousemove $((win_x + left + 237 * scale)) $((win_y + top + 187 * scale)) mousedown 1
xdotool mousemove $((win_x + win_w + 100)) $((win_y + win_h / 2))
xdotool mouseup 1
# Back over the window, so that the next shot's move off it takes the picture's pointer along.
xdotool mousemove $((win_x + win_w / 2)) $((win_y + win_h / 2))
# The program takes clicks in order: once a later click has painted its cell, the release was
# handled, and cell (2, 2) must still be grey.
click_cell 2 3
[ "$(colours "$work/after_2_3.png" "$(cell_box 2 2)")" = "$background" ] ||
  fail "a press in cell (2, 2) released outside the window painted the cell"

xdotool windowsize "$window" 1100 700
for _ in $(seq 50); do
  read_geometry
  [ "$win_w" = 1100 ] && [ "$win_h" = 700 ] && break
  sleep 0.05
done
place_picture
[ "$scale" = 1 ] || fail "the window did not shrink to 1100x700 (${win_w}x$win_h)"
shot_until_cell "$work/resized.png" 3 4 "$black" ||
  fail "after resizing, cell (3, 4) is not black where the centred picture has it"
if [ "$(colours "$work/resized.png" "$left $win_h 0 0")" != "$black" ] ||
  [ "$(colours "$work/resized.png" "$win_w $top 0 0")" != "$black" ]; then
  fail "the borders around the centred picture are not black"
fi
click_cell 5 6

xdotool windowfocus --sync "$window" key alt+x
expect_end "$kervo_pid" 1 "$work/clicks" "Alt+X"

# The right button ends the program with status 0.
mkdir "$work/right"
launch "$bin" "$work/right" || fail "the program did not open its window"
place_picture
shot_until_cell "$work/right.png" 0 0 "$background" || fail "the grid did not appear"
xdotool mousemove $((win_x + win_w / 2)) $((win_y + win_h / 2)) click 3
expect_end "$kervo_pid" 0 "$work/right" "right button"

# Signals end the program as closing its window does.
for signal in TERM INT HUP; do
  mkdir "$work/$signal"
  launch "$bin" "$work/$signal" || fail "the program did not open its window"
  place_picture
  shot_until_cell "$work/$signal.png" 0 0 "$background" || fail "the grid did not appear"
  kill -"$signal" "$kervo_pid"
  expect_end "$kervo_pid" 0 "$work/$signal" "SIG$signal"
done

# The whole road of a save: paint, choose Whiten, File, Save, a name, Save; the file is exact.
# Then a Cancel writes nothing, and File, Exit ends with 255.
mkdir "$work/road"
launch "$bin" "$work/road" || fail "the program did not open its window"
place_picture
click_cell 0 0
click_cell 1 1
at() { echo $((win_x + left + $1 * scale)) $((win_y + top + $2 * scale)); }
# Waits up to 5 s for file $1 to appear, or to go.
wait_for_file() {
  for _ in $(seq 50); do
    [ -f "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
wait_for_no_file() {
  for _ in $(seq 50); do
    [ -e "$1" ] || return 0
    sleep 0.1
  done
  return 1
}
# Ends the name typed into the Save File dialog with Enter and waits until the dialog takes
# clicks on its buttons: a click while the name is typed does nothing (see the stray clicks
# below). The dialog hides the pointer while a name is typed and shows it again once Enter has
# ended the entry, so the sign is the pointer shown over Save, where it is put first, with text
# in the name box: the box is empty before the entry begins, which tells the end of the entry
# from the moment, while the dialog is drawn, when the pointer shows before it.
end_name() {
  xdotool mousemove $(at 280 310) key Return
  for _ in $(seq 50); do
    grab "$work/name.png"
    if pointer_in "$work/name.png" 280 310 &&
      [ "$(colours "$work/name.png" "$((180 * scale)) $((19 * scale)) $((left + 281 * scale)) $((top + 187 * scale))")" != "#FFFFFF" ]; then
      return 0
    fi
    sleep 0.1
  done
  fail "the Save File dialog did not end the name's entry at Enter"
}
# The Save File dialog's screen-area save file: there while the dialog is open.
dialog_file="$work/road/"'tempsav.$$$'
# Shift leaves the grey arrows as they are: Shift+Down goes from Blacken to Whiten.
xdotool windowfocus --sync "$window" key alt+e shift+Down Return
xdotool mousemove $(at 237 187) click 1
shot_until_cell "$work/white.png" 2 2 "#FFFFFF" || fail "Whiten did not paint cell (2, 2) white"
# Ctrl+Esc closes a menu as Esc does, giving back the screen under it.
menu_file="$work/road/"'mfile.$$$'
xdotool key alt+f
wait_for_file "$menu_file" || fail "Alt+F did not open the File menu"
xdotool key ctrl+Escape
wait_for_no_file "$menu_file" || fail "Ctrl+Esc did not close the File menu"
for _ in $(seq 25); do
  shot "$work/menu_closed.png"
  changed=$(compare -metric AE "$work/white.png" "$work/menu_closed.png" null: 2>&1 | cut -d' ' -f1)
  [ "$changed" = 0 ] && break
  sleep 0.15
done
[ "$changed" = 0 ] || fail "after Ctrl+Esc $changed pixels differ from the screen before the menu"
xdotool key alt+f Down Return
wait_for_file "$dialog_file" || fail "File, Save did not open the dialog"
# The name's last letter typed as Alt+100 on the keypad.
xdotool type --delay 20 roa
xdotool keydown alt key KP_End KP_Insert KP_Insert keyup alt
end_name
xdotool mousemove $(at 280 310) click 1
wait_for_file "$work/road/road.msh" || fail "no road.msh was saved: $(ls -A "$work/road")"
expected="$work/expected.msh"
{
  printf 'unsigned int pontr[]={\r\n'
  printf '0x7fff, 0xbfff, 0xdfff, 0xffff, \r\n'
  for _ in 1 2 3; do printf '0xffff, 0xffff, 0xffff, 0xffff, \r\n'; done
  printf '\r\n0x0000, 0x0000, 0x2000, 0x0000, \r\n'
  for _ in 1 2; do printf '0x0000, 0x0000, 0x0000, 0x0000, \r\n'; done
  printf '0x0000, 0x0000, 0x0000, 0x0000};\r\n'
} >"$expected"
cmp -s "$expected" "$work/road/road.msh" || fail "road.msh is not the painted shape: $(od -c "$work/road/road.msh" | head -5)"
mv "$work/road/road.msh" "$work/road.msh"
files_before=$(ls -A "$work/road")
xdotool key alt+f Down Return
wait_for_file "$dialog_file" || fail "File, Save did not open the dialog again"
xdotool type --delay 20 nope
end_name
xdotool mousemove $(at 370 310) click 1
# The dialog gives its screen area back and removes the file that held it when it closes; then
# the folder must hold what it held before.
wait_for_no_file "$dialog_file" || fail "Cancel did not close the dialog"
[ "$(ls -A "$work/road")" = "$files_before" ] || fail "Cancel left $(ls -A "$work/road")"
xdotool key alt+f Down Down Return
expect_end "$kervo_pid" 255 "$work/road" "File, Exit"

# The saved file opened again: its cells as painted, and saving it gives the same bytes.
mkdir "$work/opened"
launch "$bin" "$work/opened" "$work/road.msh" || fail "the program did not open road.msh"
place_picture
for cell in "0 0 $black" "1 1 $black" "2 2 #FFFFFF" "3 3 $background"; do
  read -r r c colour <<<"$cell"
  shot_until_cell "$work/opened.png" "$r" "$c" "$colour" ||
    fail "opened road.msh: cell ($r, $c) is not $colour"
done
xdotool windowfocus --sync "$window" key alt+f Down Return
wait_for_file "$work/opened/"'tempsav.$$$' || fail "File, Save did not open the dialog"
xdotool type --delay 20 again
end_name
xdotool mousemove $(at 280 310) click 1
wait_for_file "$work/opened/again.msh" || fail "opening road.msh and saving it again saved nothing"
cmp -s "$expected" "$work/opened/again.msh" || fail "road.msh opened and saved again differs"
rm "$work/opened/again.msh"
xdotool key alt+x
expect_end "$kervo_pid" 1 "$work/opened" "Alt+X after opening a file"

# Clicks the program is not waiting for do nothing. Each is followed by input it does wait for,
# and only once that has shown is it checked that the stray one changed nothing: the program
# takes its clicks in order. A click on Save while the name is typed: the dialog stays open, so
# the letter and Enter after it still go to the name, and a click after Enter saves it. A double
# click on Save: the second click, during the press animation, paints nothing and the file is
# exact. The right button during the press animation: the editor runs on. The stray clicks
# follow the first with no pause, so that however slowly a loaded machine runs the program they
# reach it before its 150 ms animation is over. Both buttons at once in the grid: nothing.
mkdir "$work/stray"
launch "$bin" "$work/stray" || fail "the program did not open its window"
place_picture
click_cell 0 0
running() { kill -0 "$kervo_pid" 2>/dev/null || fail "$1: the editor ended"; }
# The file the editor saves when the cells "R,C" given are black and the rest transparent.
grid_file() {
  local screen=() cursor=() cell i
  for i in $(seq 0 15); do screen[i]=$((0xffff)) cursor[i]=0; done
  for cell in "$@"; do
    screen[${cell%,*}]=$((screen[${cell%,*}] & ~(0x8000 >> ${cell#*,})))
  done
  printf 'unsigned int pontr[]={\r\n'
  for i in 0 4 8 12; do printf '0x%04x, 0x%04x, 0x%04x, 0x%04x, \r\n' "${screen[@]:i:4}"; done
  printf '\r\n'
  for i in 0 4 8; do printf '0x%04x, 0x%04x, 0x%04x, 0x%04x, \r\n' "${cursor[@]:i:4}"; done
  printf '0x%04x, 0x%04x, 0x%04x, 0x%04x};\r\n' "${cursor[@]:12:4}"
}
stray_dialog="$work/stray/"'tempsav.$$$'
files_before=$(ls -A "$work/stray")
xdotool windowfocus --sync "$window" key alt+f Down Return
wait_for_file "$stray_dialog" || fail "File, Save did not open the dialog"
xdotool type --delay 20 ab
xdotool mousemove $(at 280 310) click 1
xdotool type --delay 20 c
end_name
xdotool click --repeat 2 --delay 20 1
wait_for_file "$work/stray/abc.msh" ||
  fail "after a click on Save while typing, the name and a double click on Save saved no abc.msh: $(ls -A "$work/stray")"
click_cell 4 4
running "a double click on Save"
[ "$(ls -A "$work/stray")" = "$(printf '%s\n' "$files_before" abc.msh | sort)" ] ||
  fail "the stray clicks on Save left $(ls -A "$work/stray")"
cmp -s <(grid_file 0,0) "$work/stray/abc.msh" ||
  fail "abc.msh after a double click on Save: $(od -c "$work/stray/abc.msh" | head -5)"
# The cell under the Save button.
[ "$(colours "$work/after_4_4.png" "$(cell_box 10 5)")" = "$background" ] ||
  fail "the second click on Save painted the cell under it"
xdotool key alt+f Down Return
wait_for_file "$stray_dialog" || fail "File, Save did not open the dialog"
xdotool type --delay 20 right
end_name
xdotool mousemove $(at 280 310) click 1 click 3
wait_for_file "$work/stray/right.msh" || fail "Save did not save right.msh"
click_cell 5 5
running "the right button during the press animation"
cmp -s <(grid_file 0,0 4,4) "$work/stray/right.msh" || fail "right.msh is not the grid"
# Held for no time: buttons pressed together reach the program together (3), however soon they
# are let go.
xdotool mousemove $(at 252 202) mousedown 3 mousedown 1 mouseup 1 mouseup 3
click_cell 6 6
running "both buttons at once"
[ "$(colours "$work/after_6_6.png" "$(cell_box 3 3)")" = "$background" ] ||
  fail "both buttons at once painted"
[ "$(colours "$work/after_6_6.png" "$(cell_box 0 0)")" = "$black" ] || fail "cell (0, 0) is no longer black"
rm "$work/stray/abc.msh" "$work/stray/right.msh"
xdotool key alt+x
expect_end "$kervo_pid" 1 "$work/stray" "Alt+X after the stray clicks"

# The X server going away ends the program, its save files deleted first.
mkdir "$work/display_lost"
launch "$bin" "$work/display_lost" || fail "the program did not open its window"
place_picture
shot_until_cell "$work/display_lost.png" 0 0 "$background" || fail "the grid did not appear"
stop_xvfb
expect_end "$kervo_pid" 1 "$work/display_lost" "losing the display"

echo "window test passed"
