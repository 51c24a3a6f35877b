#!/usr/bin/env bash
# Builds KERVO.COM, the editor as a real DOS program (a tiny-model .COM for a 386 or later), from
# the same editor/, gui/ and input/ sources as the desktop program, over platform/com/ in place of
# the emulated PC: clang and the LLVM linker, with a linker script and a start of our own. The
# build fails when the program and its data pass 60 KB of the 64 KB segment.
# Usage: scripts/dos.sh [OPTIONS]                  builds DIR/KERVO.COM
#        scripts/dos.sh [OPTIONS] run [FILE.MSH]   and starts it in DOSBox, DIR as drive C:
# Options: --build DIR (build-dos by default); --werror, warnings as errors (the test command);
# --no-setup, nothing installed (the CMake build, which found the tools).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-dos"
setup=1
werror=()
while [ $# -gt 0 ]; do
  case "$1" in
    --no-setup) setup=0 ;;
    --werror) werror=(-Werror) ;;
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

# What is missing, from Debian.
[ "$setup" = 0 ] || "$root/scripts/install_missing.sh" clang lld llvm dosbox

version=$(sed -n 's/^project(kervo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
# Freestanding 16-bit code with 32-bit offsets in one segment: no library, no exceptions, no
# run-time type information, no static constructors (the linker script refuses them).
flags=(-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-threadsafe-statics
  -fno-asynchronous-unwind-tables -fno-stack-protector -Os -ffunction-sections -fdata-sections
  -std=c++20 -nostdlib -nostdinc++ -nostdlibinc -isystem "$root/platform/com/include" -I "$root"
  -Wall -Wextra "${werror[@]}" "-DKERVO_VERSION=\"$version\"")
sources=(
  app/dos_main.cpp editor/editor.cpp editor/export.cpp editor/grid.cpp editor/menubar.cpp
  editor/arguments.cpp editor/c_tokens.cpp editor/msh_reader.cpp editor/savedialog.cpp
  editor/version.cpp
  gui/areasave.cpp gui/menu.cpp gui/palette.cpp gui/pushbutton.cpp gui/saveimage.cpp
  gui/textbox.cpp gui/textstyle.cpp gui/windows.cpp
  input/keyboard.cpp input/mouse.cpp
  platform/font.cpp platform/font_glyphs.cpp platform/geometry.cpp platform/image_block.cpp
  platform/pointer_shape.cpp
  platform/com/dos.cpp platform/com/dos_files.cpp platform/com/regs.cpp platform/com/flood.cpp platform/com/memory.cpp
  platform/com/start.cpp platform/com/string.cpp platform/com/graphics.cpp)
mkdir -p "$build/obj"
cd "$root"
clang -m16 -march=i386 -c platform/com/start.S -o "$build/obj/start.o"
objects=("$build/obj/start.o")
for s in "${sources[@]}"; do
  o="$build/obj/$(echo "${s%.cpp}" | tr / _).o"
  clang++ "${flags[@]}" -c "$s" -o "$o"
  objects+=("$o")
done
ld.lld -m elf_i386 -T platform/com/kervo.ld --gc-sections -o "$build/kervo.elf" "${objects[@]}"
llvm-objcopy -O binary "$build/kervo.elf" "$build/KERVO.COM"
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
