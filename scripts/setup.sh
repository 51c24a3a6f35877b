#!/usr/bin/env bash
# Installs what building, running and testing KERVO needs on Debian, where it is missing.
set -euo pipefail

packages=(build-essential clang libclang-rt-dev clang-format-14 cmake pkg-config libsdl2-dev
  libpng-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick man-db
  groff-base
  nasm fp-compiler dosbox lld llvm
  emscripten chromium chromium-driver python3-selenium
  libx11-dev libxext-dev libxtst-dev x11-apps
  dpkg-dev desktop-file-utils appstream lintian xbitmaps xcursor-themes)
"$(dirname "$0")/install_missing.sh" "${packages[@]}"

# Debian's default, which the fault tests of links in sticky folders need: the kernel refuses
# to follow another user's symbolic link in a sticky world-writable folder.
if [ "$(cat /proc/sys/fs/protected_symlinks 2>/dev/null)" = 0 ] && [ "$(id -u)" -eq 0 ]; then
  sysctl -q -w fs.protected_symlinks=1 || true
fi
