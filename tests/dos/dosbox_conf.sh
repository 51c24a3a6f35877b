# The settings the DOS tests run DOSBox with, on standard output: windowed at the mode's own size
# with no scaling, so that the window is the screen pixel for pixel; no sound; a fixed speed, so
# that DOSBox does not spin a core while the program waits. Drive C: is the folder $1, and the
# commands in $2 run there.
# Usage (sourced): dosbox_conf FOLDER COMMANDS >FILE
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
