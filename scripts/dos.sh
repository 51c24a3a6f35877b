#!/usr/bin/env bash
# Builds KERVO.COM, the editor as a real DOS program (a tiny-model .COM for a 386 or later), with
# the CMake build's kervo_com target alone: the build folder DIR/cmake, KERVO.COM in DIR. The
# build fails when the program and its data pass 60 KB of the 64 KB segment.
# Usage: scripts/dos.sh [OPTIONS]                  builds DIR/KERVO.COM
#        scripts/dos.sh [OPTIONS] run [ARGS...]    and starts KERVO ARGS in DOSBox
# `run` works in a folder of the user's, as `kervo` works in the current one: that folder is
# drive C: and the current drive, where the editor's saves and screen-area files go; DIR is drive
# D:, on the PATH, with the gallery's pointers in D:\GALLERY under 8.3 upper-case names
# (CROSSHAI.MSH, HOURGLAS.MSH). A pointer named that is not in the folder but in the gallery is
# opened from there, so `run ARROW.MSH` opens the gallery's arrow; nothing is copied into the
# folder. DOSBox stays at its prompt when the editor ends.
# Options: --build DIR (build-dos by default); --folder DIR, the folder to run in (the current
# folder by default); --werror, warnings as errors (the test command); --no-setup, nothing
# installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-dos"
folder=$PWD
setup=1
werror=OFF
usage() {
  echo "Usage: scripts/dos.sh [--build DIR] [--folder DIR] [--werror] [--no-setup] [run [ARGS...]]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --no-setup) setup=0 ;;
    --werror) werror=ON ;;
    --build | --folder)
      [ $# -ge 2 ] || { echo "scripts/dos.sh: $1 needs a folder" >&2; exit 2; }
      if [ "$1" = --build ]; then build=$(realpath -m "$2"); else folder=$(realpath -m "$2"); fi
      shift ;;
    *) break ;;
  esac
  shift
done
[ $# -eq 0 ] || [ "$1" = run ] || usage

# What DOSBox's autoexec takes as it is: a folder is quoted there, and the editor's arguments
# are words of DOS's command line. Anything else could end the line and add a command.
if [ "${1:-}" = run ]; then
  [ -d "$folder" ] || { echo "scripts/dos.sh: no folder $folder" >&2; exit 2; }
  unmountable=$'[\x01-\x1f\x7f"]'
  for path in "$folder" "$build"; do
    if [[ "$path" == *$unmountable* ]]; then
      echo "scripts/dos.sh: DOSBox cannot mount a folder whose name has a quote or control character: $path" >&2
      exit 2
    fi
  done
  for arg in "${@:2}"; do
    case "$arg" in
      '' | *[!A-Za-z0-9._~!#$\&@^{}\(\)\\:+=-]*)
        echo "scripts/dos.sh: not a DOS argument: '$arg'" >&2
        exit 2 ;;
    esac
  done
fi

# What is missing, from Debian: the DOS tools, and what configuring the project needs.
[ "$setup" = 0 ] || "$root/scripts/install_missing.sh" clang lld llvm dosbox cmake make libpng-dev

# Only KERVO.COM: the parts that need more than its tools are left out.
cmake -S "$root" -B "$build/cmake" -DKERVO_DOS=ON -DKERVO_WERROR="$werror" -DKERVO_WINDOW=OFF \
  -DKERVO_TESTS=OFF -DKERVO_BENCH=OFF -DKERVO_FUZZ=OFF -DKERVO_COM_DIR="$build" >/dev/null
cmake --build "$build/cmake" --target kervo_com -j"$(nproc)"
echo "$build/KERVO.COM: $(stat -c %s "$build/KERVO.COM") bytes"

[ "${1:-}" = run ] || exit 0
shift

# The gallery under DOS's names: the first 8 letters of each, in upper case.
rm -rf "$build/GALLERY"
mkdir "$build/GALLERY"
for f in "$root"/data/pointers/*.msh; do
  stem=$(basename "$f" .msh)
  cp "$f" "$build/GALLERY/$(tr '[:lower:]' '[:upper:]' <<<"${stem:0:8}").MSH"
done

# A plain name of a pointer that the folder does not hold (DOS's names know no case) but the
# gallery does is opened from the gallery.
args=()
for arg in "$@"; do
  upper=$(tr '[:lower:]' '[:upper:]' <<<"$arg")
  if [[ "$arg" != -* && "$arg" != *[\\:]* ]] && [ -f "$build/GALLERY/$upper" ] &&
    [ -z "$(find "$folder" -maxdepth 1 -iname "$arg" -print -quit)" ]; then
    arg="D:\\GALLERY\\$upper"
  fi
  args+=("$arg")
done

# DOSBox at a fixed speed, its settings beside the build, not in the folder.
cat >"$build/dosbox.conf" <<CONF
[sdl]
autolock=false
[cpu]
cycles=fixed 20000
[autoexec]
mount c "$folder"
mount d "$build"
set PATH=D:\\;Z:\\
c:
KERVO ${args[*]}
CONF
exec dosbox -conf "$build/dosbox.conf"
