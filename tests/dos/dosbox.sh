# shellcheck shell=bash
# What the DOS tests share, sourced by each.
# The helpers set globals (work, dosbox_pid) that only their callers read.
# shellcheck disable=SC2034

# A stage's skip when its tools are missing (need_tools).
# shellcheck source=tests/stage.sh
source "$(dirname "${BASH_SOURCE[0]}")/../stage.sh"

# Makes the scratch folder $work; on exit DOSBox and Xvfb are stopped, the full drives unmounted
# and the folder removed.
scratch_beside_dosbox() {
  work=$(mktemp -d)
  dosbox_pid=""
  full_drives=()
  trap 'stop_dosbox; stop_xvfb; unmount_full_drives; rm -rf "$work"' EXIT
}

# Makes the folder $1 a drive of 1 MiB (a tmpfs, which only root can mount) holding the files
# named after it, then fills it until not a byte is free.
full_drive() {
  local dir=$1
  shift
  mount -t tmpfs -o size=1m,mode=0755 kervo-full "$dir"
  full_drives+=("$dir")
  cp "$@" "$dir"/
  dd if=/dev/zero of="$dir/FILL" bs=4k 2>/dev/null || true
  [ "$(df --output=avail -B1 "$dir" | tail -n 1 | tr -d ' ')" = 0 ]
}

unmount_full_drives() {
  local dir
  for dir in "${full_drives[@]}"; do umount "$dir" 2>/dev/null || true; done
  full_drives=()
}

# The settings the DOS tests run DOSBox with, on standard output: windowed at the mode's own size
# with no scaling, so that the window is the screen pixel for pixel; no sound; a fixed speed, so
# that DOSBox does not spin a core while the program waits. Drive C: is the folder $1, and the
# commands in $2 run there.
# Usage: dosbox_conf FOLDER COMMANDS >FILE
dosbox_conf() {
  cat <<CONF
[sdl]
fullscreen=false
output=surface
windowresolution=original
autolock=false
waitonerror=false
[render]
frameskip=0
aspect=false
scaler=none
[cpu]
core=normal
cycles=fixed 20000
[mixer]
nosound=true
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
[midi]
mpu401=none
[dos]
keyboardlayout=none
[autoexec]
mount c "$1"
c:
$2
CONF
}

# Ends the DOSBox started in the background whose process is $dosbox_pid, if it still runs.
stop_dosbox() {
  if [ -n "$dosbox_pid" ] && kill -0 "$dosbox_pid" 2>/dev/null; then
    kill "$dosbox_pid" 2>/dev/null || true
    wait "$dosbox_pid" 2>/dev/null || true
  fi
  dosbox_pid=""
}
