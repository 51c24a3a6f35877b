#!/usr/bin/env bash
# Installs what building, running and testing KERVO needs on Debian, where it is missing.
set -euo pipefail

packages=(build-essential clang libclang-rt-dev clang-format-14 cmake pkg-config libsdl2-dev
  libpng-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick man-db
  groff-base
  nasm fp-compiler dosbox
  emscripten chromium chromium-driver python3-selenium
  dpkg-dev desktop-file-utils appstream lintian xbitmaps xcursor-themes)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
