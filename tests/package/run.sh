#!/usr/bin/env bash
# Makes the Debian package of a Release build with cpack and checks what it holds: both
# programs (which run and tell their version), the desktop entry and the AppStream metainfo
# (each passing its validator without a remark), the icons, the man pages (which render), the
# gallery of pointers, KERVO.COM, the copyright, changelog and README in /usr/share/doc/kervo,
# nothing else, and the dependencies dpkg-shlibdeps found in the programs. Then lintian: no
# error, no warning, and every other remark explained in data/package/notes.md.
# Usage: tests/package/run.sh RELEASE_BUILD_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 RELEASE_BUILD_DIR" >&2; exit 2; }
build=$(realpath "$1")
here="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=tests/stage.sh
source "$here/tests/stage.sh"
need_tools cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog desktop-file-validate appstreamcli \
  lintian man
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
usr/share/doc/kervo/README.md.gz
usr/share/doc/kervo/changelog.gz
usr/share/doc/kervo/copyright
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
usr/share/kervo/pointers/hotspots
usr/share/kervo/pointers/hourglass.msh
usr/share/kervo/pointers/ibeam.msh
usr/share/kervo/pointers/move.msh
usr/share/man/man1/kervo-msh.1.gz
usr/share/man/man1/kervo.1.gz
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
# Its tick is a UTF-8 character, which the C locale shows as "?".
said=$(LC_ALL=C.UTF-8 appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.github.kervo.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $said"
[ "$said" = "✔ Validation was successful." ] || fail "appstreamcli validate: $said"
grep -q '<launchable type="desktop-id">kervo.desktop</launchable>' \
  "$root/usr/share/metainfo/io.github.kervo.metainfo.xml" || fail "the metainfo launches no kervo.desktop"

[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/kervo" --version)" = "kervo $version" ] ||
  fail "the packaged kervo does not run"
[ "$("$root/usr/bin/kervo-msh" --version)" = "kervo-msh $version" ] ||
  fail "the packaged kervo-msh does not run"
for page in kervo kervo-msh; do
  MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 | grep -q "EXIT STATUS" ||
    fail "$page.1 does not render"
done

# The documents: the licence in Debian's copyright format, the changelog of this version, the
# README as it stands.
doc="$root/usr/share/doc/kervo"
[ "$(head -n1 "$doc/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in Debian's format"
grep -qx 'License: Expat' "$doc/copyright" || fail "the copyright file names no Expat (MIT) licence"
licence=$(sed -n '/^License:/,$p' "$doc/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//')
[ "$licence" = "$(sed -n '/^Permission/,$p' "$here/LICENSE")" ] || fail "the copyright file does not hold LICENSE"
zcat "$doc/changelog.gz" >"$root/changelog"
[ "$(dpkg-parsechangelog -l "$root/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's newest entry is not $version"
cmp -s <(zcat "$doc/README.md.gz") "$here/README.md" || fail "the README in the package is not README.md"

# lintian: an error or a warning fails; any other remark needs its line in the notes.
# (It says on standard error that it runs as root, where it does.)
status=0
said=$(lintian -I --pedantic "$deb" 2>"$root/lintian.err") || status=$?
while IFS= read -r line; do
  [ -n "$line" ] || continue
  case "$line" in
    E:* | W:*) fail "lintian: $line" ;;
    [IPXO]:*)
      remark=$(sed -E 's/^.: kervo: //; s/ \[[^]]*\]$//' <<<"$line")
      grep -qF -- "- \`$remark\`:" "$here/data/package/notes.md" ||
        fail "lintian: $line (not explained in data/package/notes.md)" ;;
    *) fail "lintian: $line" ;;
  esac
done <<<"$said"
[ "$status" -eq 0 ] || fail "lintian ended with $status: $(cat "$root/lintian.err")"
echo "package test passed: $deb"
