#!/usr/bin/env bash
# Installs from Debian what is missing for building, running and testing KERVO (the test command
# runs it), or with --editor only what building and running the editor needs (scripts/run.sh).
# Usage: scripts/setup.sh [--editor]
set -euo pipefail

# The compiler, CMake, SDL2 for the window and libX11 that it reads the display through, libpng.
editor=(build-essential cmake pkg-config libsdl2-dev libx11-dev libpng-dev)
# The tests, the benchmarks, the page, the DOS programs and the package.
tests=(clang libclang-rt-dev clang-format-14 libgtest-dev libgmock-dev libbenchmark-dev xvfb
  xdotool x11-utils imagemagick man-db groff-base
  nasm fp-compiler dosbox lld llvm
  emscripten libstb-dev chromium chromium-driver python3-selenium firefox-esr webkit2gtk-driver
  libxext-dev libxtst-dev x11-apps
  dpkg-dev desktop-file-utils appstream lintian xbitmaps xcursor-themes
  reprotest diffoscope strip-nondeterminism faketime unzip)

case "${1:-}" in
  --editor)
    exec "$(dirname "$0")/install_missing.sh" "${editor[@]}" ;;
  "") ;;
  *)
    echo "usage: scripts/setup.sh [--editor]" >&2
    exit 2 ;;
esac
"$(dirname "$0")/install_missing.sh" "${editor[@]}" "${tests[@]}"

# Debian's default, which the fault tests of links in sticky folders need: the kernel refuses
# to follow another user's symbolic link in a sticky world-writable folder.
if [ "$(cat /proc/sys/fs/protected_symlinks 2>/dev/null)" = 0 ] && [ "$(id -u)" -eq 0 ]; then
  sysctl -q -w fs.protected_symlinks=1 || true
fi
