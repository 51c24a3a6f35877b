#!/usr/bin/env bash
# What a release in DIST holds: KERVO.ZIP and the FreeDOS package laid out as DOS and FreeDOS's
# installers read them (8.3 names, made on DOS, the manual and the LSM in plain ASCII with CR LF,
# the LSM's version and date those of CHANGELOG.md), one KERVO.COM in all four places, the source
# in the FreeDOS package the tarball's, and no build folder, host name or day of the build inside
# the programs, the wasm, the page's script or KERVO.COM.
# Usage: tests/release/contents.sh DIST VERSION BUILD_ROOT   (BUILD_ROOT: where it was built)
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 DIST VERSION BUILD_ROOT" >&2; exit 2; }
dist=$(realpath "$1")
version=$2
built_in=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The members of a zip, one a line, and each one's maker ("fat" for DOS, "unx" for Unix).
members() { zipinfo -1 "$1"; }
makers() { zipinfo -s "$1" | awk 'NF >= 9 && $1 ~ /^[-d]/ { print $3 }' | sort -u; }
plain_dos_text() {
  LC_ALL=C grep -q '[^ -~]' <(tr -d '\r\n' <"$1") && fail "$2 is not plain ASCII"
  [ "$(grep -c $'\r$' "$1")" = "$(wc -l <"$1")" ] || fail "$2 has a line that does not end in CR LF"
  [ -z "$(tail -c 1 "$1" | tr -d '\n')" ] || fail "$2 does not end its last line"
}

dos_files="KERVO.COM
KERVO.TXT
LICENSE.TXT
HOTSPOTS.TXT
ARROW.MSH
CROSSHAI.MSH
HAND.MSH
HOURGLAS.MSH
IBEAM.MSH
MOVE.MSH"
[ "$(members "$dist/KERVO.ZIP")" = "$dos_files" ] || fail "KERVO.ZIP holds: $(members "$dist/KERVO.ZIP")"
[ "$(makers "$dist/KERVO.ZIP")" = fat ] || fail "KERVO.ZIP's members are not made on DOS"
mkdir "$work/dos"
unzip -q "$dist/KERVO.ZIP" -d "$work/dos"
for f in KERVO.TXT LICENSE.TXT HOTSPOTS.TXT; do plain_dos_text "$work/dos/$f" "KERVO.ZIP's $f"; done
grep -q "^KERVO $version, " "$work/dos/KERVO.TXT" || fail "KERVO.TXT does not begin with version $version"
for f in "Exit statuses" "Keys" "The saved file" "Using the pointer in your own program"; do
  grep -q "^$f"$'\r$' "$work/dos/KERVO.TXT" || fail "KERVO.TXT has no section \"$f\""
done
# The gallery as the repository has it, apart from the names.
for p in ARROW:arrow CROSSHAI:crosshair HAND:hand HOURGLAS:hourglass IBEAM:ibeam MOVE:move; do
  cmp -s "$work/dos/${p%%:*}.MSH" "$root/data/pointers/${p#*:}.msh" || fail "${p%%:*}.MSH is not ${p#*:}.msh"
done

freedos="APPINFO/KERVO.LSM
BIN/KERVO.COM
DOC/KERVO/KERVO.TXT
DOC/KERVO/LICENSE.TXT
DOC/KERVO/HOTSPOTS.TXT
DOC/KERVO/ARROW.MSH
DOC/KERVO/CROSSHAI.MSH
DOC/KERVO/HAND.MSH
DOC/KERVO/HOURGLAS.MSH
DOC/KERVO/IBEAM.MSH
DOC/KERVO/MOVE.MSH
SOURCE/KERVO/SOURCES.ZIP"
pkg="$dist/freedos/kervo.zip"
[ "$(members "$pkg")" = "$freedos" ] || fail "the FreeDOS package holds: $(members "$pkg")"
[ "$(makers "$pkg")" = fat ] || fail "the FreeDOS package's members are not made on DOS"
mkdir "$work/freedos"
unzip -q "$pkg" -d "$work/freedos"
lsm="$work/freedos/APPINFO/KERVO.LSM"
plain_dos_text "$lsm" KERVO.LSM
date=$(sed -n "s/^## $version (\([0-9-]*\))\$/\1/p" "$root/CHANGELOG.md")
field() { sed -n "s/^$1: *\(.*\)"$'\r$/\\1/p' "$lsm"; }
[ "$(head -n 1 "$lsm")" = $'Begin3\r' ] || fail "KERVO.LSM does not begin with Begin3"
[ "$(tail -n 1 "$lsm")" = $'End\r' ] || fail "KERVO.LSM does not end with End"
[ "$(field Title)" = KERVO ] || fail "KERVO.LSM's title is '$(field Title)'"
[ "$(field Version)" = "$version" ] || fail "KERVO.LSM's version is '$(field Version)', not $version"
[ "$(field Entered-date)" = "$date" ] || fail "KERVO.LSM's date is '$(field Entered-date)', not $date"
[ "$(field Copying-policy)" = MIT ] || fail "KERVO.LSM's licence is '$(field Copying-policy)'"
[ -n "$(field Description)" ] || fail "KERVO.LSM has no description"
for f in KERVO.TXT LICENSE.TXT HOTSPOTS.TXT ARROW.MSH; do
  cmp -s "$work/freedos/DOC/KERVO/$f" "$work/dos/$f" || fail "the FreeDOS package's $f is not KERVO.ZIP's"
done
tar -tzf "$dist/kervo-$version.tar.gz" | grep -v '/$' | sed "s|^kervo-$version/||" | LC_ALL=C sort \
  >"$work/tarball.list"
zipinfo -1 "$work/freedos/SOURCE/KERVO/SOURCES.ZIP" | LC_ALL=C sort >"$work/sources.list"
cmp -s "$work/tarball.list" "$work/sources.list" || fail "SOURCES.ZIP does not hold the tarball's files"

# One KERVO.COM: KERVO.ZIP's, the FreeDOS package's, the site's and the Debian package's.
mkdir "$work/deb" "$work/site"
dpkg-deb -x "$dist/kervo_${version}_amd64.deb" "$work/deb"
unzip -q "$dist/kervo-web-$version.zip" -d "$work/site"
site="$work/site/kervo-web-$version"
for com in "$work/freedos/BIN/KERVO.COM" "$site/KERVO.COM" "$work/deb/usr/share/kervo/dos/KERVO.COM"; do
  cmp -s "$com" "$work/dos/KERVO.COM" || fail "${com#"$work"/} is not KERVO.ZIP's KERVO.COM"
done

# Nothing of the machine or the day that built them in what was compiled.
day_iso=$(date -u +%Y-%m-%d)
day_c=$(LC_ALL=C date -u '+%b %e %Y')
# A host name of a few letters would be found in any program by chance.
host=$(hostname)
[ ${#host} -ge 6 ] || host=kervo-release.
for f in "$work/deb/usr/bin/kervo" "$work/deb/usr/bin/kervo-msh" "$site/kervo.wasm" "$site/kervo.js" \
  "$work/dos/KERVO.COM"; do
  strings -a "$f" >"$work/strings"
  for said in "$built_in" kervo-release. "$host" "$day_iso" "$day_c"; do
    ! grep -qF -- "$said" "$work/strings" || fail "${f#"$work"/} holds '$said': $(grep -F -- "$said" "$work/strings" | head -n 3)"
  done
done
echo "the release's contents are as DOS, FreeDOS, Debian and a web server take them"
