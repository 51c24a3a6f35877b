#!/usr/bin/env bash
# Makes the Debian package of a Release build with cpack and checks what it holds: both
# programs (which run and tell their version), the desktop entry and the AppStream metainfo
# (each passing its validator without a remark), the icons, the man pages (which render), the
# gallery of pointers, KERVO.COM, nothing else, and the dependencies dpkg-shlibdeps found in the programs.
# Usage: tests/package/run.sh RELEASE_BUILD_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 RELEASE_BUILD_DIR" >&2; exit 2; }
build=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" || fail "$build is no Release build"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/kervo_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
said=$(cd "$build" && cpack -G DEB 2>&1) || fail "cpack could not make the package: $said"
[ -s "$deb" ] || fail "no $deb"

expected="usr/bin/kervo
usr/bin/kervo-msh
usr/share/applications/kervo.desktop
usr/share/icons/hicolor/128x128/apps/kervo.png
usr/share/icons/hicolor/16x16/apps/kervo.png
usr/share/icons/hicolor/256x256/apps/kervo.png
usr/share/icons/hicolor/32x32/apps/kervo.png
usr/share/icons/hicolor/48x48/apps/kervo.png
usr/share/icons/hicolor/64x64/apps/kervo.png
usr/share/kervo/dos/KERVO.COM
usr/share/kervo/pointers/arrow.msh
usr/share/kervo/pointers/crosshair.msh
usr/share/kervo/pointers/hand.msh
usr/share/kervo/pointers/hotspots.txt
usr/share/kervo/pointers/hourglass.msh
usr/share/kervo/pointers/ibeam.msh
usr/share/kervo/pointers/move.msh
usr/share/man/man1/kervo-msh.1
usr/share/man/man1/kervo.1
usr/share/metainfo/io.github.kervo.metainfo.xml"
held=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort)
[ "$held" = "$expected" ] || fail "the package holds:
$held"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16; do
  [[ ",$depends," == *", $lib ("* || ",$depends," == *",$lib ("* ]] ||
    fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = kervo ] || fail "the package is not named kervo"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
said=$(desktop-file-validate "$root/usr/share/applications/kervo.desktop" 2>&1) ||
  fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate: $said"
said=$(appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.github.kervo.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $said"
[ "$said" = "✔ Validation was successful." ] || fail "appstreamcli validate: $said"
grep -q '<launchable type="desktop-id">kervo.desktop</launchable>' \
  "$root/usr/share/metainfo/io.github.kervo.metainfo.xml" || fail "the metainfo launches no kervo.desktop"

[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/kervo" --version)" = "kervo $version" ] ||
  fail "the packaged kervo does not run"
[ "$("$root/usr/bin/kervo-msh" --version)" = "kervo-msh $version" ] ||
  fail "the packaged kervo-msh does not run"
for page in kervo kervo-msh; do
  MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1" 2>&1 | grep -q "EXIT STATUS" ||
    fail "$page.1 does not render"
done
echo "package test passed: $deb"
