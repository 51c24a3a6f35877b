#!/usr/bin/env bash
# Builds KERVO.COM, the editor as a real DOS program (a tiny-model .COM for a 386 or later), with
# the CMake build's kervo_com target alone: the build folder DIR/cmake, KERVO.COM in DIR. The
# build fails when the program and its data pass 60 KB of the 64 KB segment.
# Usage: scripts/dos.sh [OPTIONS]                  builds DIR/KERVO.COM
#        scripts/dos.sh [OPTIONS] run [FILE.MSH]   and starts it in DOSBox, DIR as drive C:
# Options: --build DIR (build-dos by default); --werror, warnings as errors (the test command);
# --no-setup, nothing installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-dos"
setup=1
werror=OFF
while [ $# -gt 0 ]; do
  case "$1" in
    --no-setup) setup=0 ;;
    --werror) werror=ON ;;
    --build)
      [ $# -ge 2 ] || { echo "scripts/dos.sh: --build needs a folder" >&2; exit 2; }
      build=$(realpath -m "$2")
      shift ;;
    *) break ;;
  esac
  shift
done
if [ $# -gt 0 ] && [ "$1" != run ]; then
  echo "Usage: scripts/dos.sh [--build DIR] [--werror] [--no-setup] [run [FILE.MSH]]" >&2
  exit 2
fi

# What is missing, from Debian: the DOS tools, and what configuring the project needs.
[ "$setup" = 0 ] || "$root/scripts/install_missing.sh" clang lld llvm dosbox cmake make libpng-dev

# Only KERVO.COM: the parts that need more than its tools are left out.
cmake -S "$root" -B "$build/cmake" -DKERVO_DOS=ON -DKERVO_WERROR="$werror" -DKERVO_WINDOW=OFF \
  -DKERVO_TESTS=OFF -DKERVO_BENCH=OFF -DKERVO_FUZZ=OFF -DKERVO_COM_DIR="$build" >/dev/null
cmake --build "$build/cmake" --target kervo_com -j"$(nproc)"
echo "$build/KERVO.COM: $(stat -c %s "$build/KERVO.COM") bytes"

[ "${1:-}" = "run" ] || exit 0
shift
# DOSBox with the build folder as C:, at a fixed speed.
cat >"$build/dosbox.conf" <<CONF
[sdl]
autolock=false
[cpu]
cycles=fixed 20000
[autoexec]
mount c "$build"
c:
KERVO ${*}
CONF
exec dosbox -conf "$build/dosbox.conf"
