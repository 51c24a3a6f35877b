#!/usr/bin/env bash
# Installs a build to a temporary prefix and checks that the programs, the desktop entry, the
# icons, the man pages (compressed), the documents, the gallery of pointers and KERVO.COM land in
# the usual places and that the man pages render. KERVO.COM is the build's, where it makes one;
# without it none may be installed.
# Usage: tests/install/run.sh BUILD_DIR [KERVO.COM]
set -euo pipefail
[ $# -eq 1 ] || [ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR [KERVO.COM]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/stage.sh
source "$here/../stage.sh"
need_tools identify man script
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt")

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in bin/kervo bin/kervo-msh share/applications/kervo.desktop share/man/man1/kervo.1.gz \
  share/man/man1/kervo-msh.1.gz share/doc/kervo/copyright share/doc/kervo/changelog.gz \
  share/doc/kervo/README.md.gz; do
  [ -s "$prefix/$f" ] || fail "$f was not installed"
done
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/kervo.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] ||
    fail "no ${size}x$size icon"
done
grep -q '^Exec=kervo$' "$prefix/share/applications/kervo.desktop" || fail "the desktop entry runs no kervo"
for page in kervo kervo-msh; do
  text=$(MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1.gz" 2>&1) || fail "$page.1 does not render"
  grep -q "EXIT STATUS" <<<"$text" || fail "$page.1 has no EXIT STATUS: $text"
done
# The programs tell their version without a display, and the man pages' synopses show the
# command lines that the programs take.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/kervo" --version)" = "kervo $version" ] ||
  fail "kervo --version"
[ "$("$prefix/bin/kervo-msh" --version)" = "kervo-msh $version" ] || fail "kervo-msh --version"
synopsis() { MANWIDTH=200 man -l "$prefix/share/man/man1/$1.1.gz" 2>/dev/null | sed -n '/^SYNOPSIS/,/^[A-Z]/p'; }
grep -q '^ *kervo \[FILE.msh\]$' <<<"$(synopsis kervo)" || fail "kervo.1's synopsis has no file"
grep -q '^ *kervo --help | --version$' <<<"$(synopsis kervo)" || fail "kervo.1's synopsis"
grep -q '^ *kervo-msh --version$' <<<"$(synopsis kervo-msh)" || fail "kervo-msh.1's synopsis"
# The gallery of pointers, each one a good pointer file.
gallery="$prefix/share/kervo/pointers"
[ -s "$gallery/hotspots" ] || fail "no gallery hot spots"
for name in arrow hourglass crosshair hand ibeam move; do
  "$prefix/bin/kervo-msh" check "$gallery/$name.msh" >/dev/null || fail "gallery pointer $name"
done
# The installed program sees a terminal: -o - writes no PNG to one, and does to a pipe.
msh="$prefix/bin/kervo-msh"
said="$(script -qec "'$msh' export '$gallery/arrow.msh' --format png -o -" /dev/null)" &&
  fail "a PNG was written to a terminal"
grep -q "will not write a PNG to a terminal" <<<"$said" || fail "no word on the terminal: $said"
[ "$("$msh" export "$gallery/arrow.msh" --format png -o - | head -c 4 | tail -c 3)" = PNG ] ||
  fail "no PNG through a pipe"
# KERVO.COM, the DOS program, beside them: the same bytes as the build's.
if [ $# -eq 2 ]; then
  cmp -s "$prefix/share/kervo/dos/KERVO.COM" "$2" || fail "KERVO.COM was not installed"
else
  [ ! -e "$prefix/share/kervo/dos" ] || fail "a build without KERVO.COM installed $(ls "$prefix/share/kervo/dos")"
fi
echo "install test passed"
