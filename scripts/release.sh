#!/usr/bin/env bash
# Builds the release of one commit into dist/, from that commit's files alone (what is not
# committed is left out) and with nothing from the network but Debian's packages:
#   kervo-VERSION.tar.gz        the source, which every other file here is built from
#   kervo_VERSION_amd64.deb     the Debian package, as tests/package/run.sh makes and checks it
#   kervo-web-VERSION.zip       the site: any static web server serves its folder, at any path
#   KERVO.ZIP                   for DOS: KERVO.COM, its manual KERVO.TXT and the gallery, 8.3 names
#   freedos/kervo.zip           the FreeDOS package (APPINFO, BIN, DOC and SOURCE), which FreeDOS's
#                               installers take under that name
#   SHA256SUMS                  the checksums of the five
# Two runs on the same commit give the same bytes, wherever and whenever they run: the commit's
# time is SOURCE_DATE_EPOCH, every archive has a fixed order, times, owners and modes, and the
# build folder's name is kept out of the compiled code.
# Usage: scripts/release.sh [--commit REV] [--dist DIR] [--jobs N] [--no-setup]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rev=HEAD
dist="$root/dist"
jobs=$(nproc)
setup=1
usage() { echo "Usage: scripts/release.sh [--commit REV] [--dist DIR] [--jobs N] [--no-setup]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --commit | --dist | --jobs)
      [ $# -ge 2 ] || usage
      case "$1" in
        --commit) rev="$2" ;;
        --dist) dist=$(realpath -m "$2") ;;
        --jobs) jobs="$2" ;;
      esac
      shift ;;
    --no-setup) setup=0 ;;
    *) usage ;;
  esac
  shift
done
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "scripts/release.sh: --jobs takes a number, not '$jobs'" >&2; exit 2; }

[ "$setup" = 0 ] || "$root/scripts/install_missing.sh" git cmake make gzip python3 ccache \
  build-essential pkg-config libsdl2-dev libpng-dev clang lld llvm emscripten libstb-dev \
  dpkg-dev desktop-file-utils appstream lintian man-db

# The checkout itself, not a repository that an unpacked tarball happens to lie in.
[ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ] ||
  { echo "scripts/release.sh: $root is not a git checkout" >&2; exit 2; }
commit=$(git -C "$root" rev-parse --verify --quiet "$rev^{commit}") ||
  { echo "scripts/release.sh: no commit '$rev'" >&2; exit 2; }
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH
version=$(git -C "$root" show "$commit:CMakeLists.txt" |
  sed -n 's/^project(kervo VERSION \([0-9.]*\) .*/\1/p')
[ -n "$version" ] || { echo "scripts/release.sh: no version in CMakeLists.txt's project()" >&2; exit 1; }
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ] && [ "$rev" = HEAD ]; then
  echo "scripts/release.sh: what is not committed is left out of the release of $commit" >&2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kervo-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage="$work/dist"
mkdir -p "$stage/freedos"

# The source: git's own order and modes, the commit's time, no user's settings.
name="kervo-$version"
git -C "$root" -c tar.umask=0022 -c core.attributesFile=/dev/null \
  archive --format=tar --prefix="$name/" "$commit" | gzip -9n >"$stage/$name.tar.gz"
tar -xzf "$stage/$name.tar.gz" -C "$work"
src="$work/$name"

# The compiled code names its files from the top of the scratch folder, the same in every run.
common=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$work/=")
command -v ccache >/dev/null && common+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

echo "== the programs, KERVO.COM and the Debian package"
cmake -S "$src" -B "$work/build" "${common[@]}" -DKERVO_WINDOW=ON -DKERVO_DOS=ON -DKERVO_TESTS=OFF \
  -DKERVO_BENCH=OFF -DKERVO_FUZZ=OFF >/dev/null
cmake --build "$work/build" -j"$jobs"
# cpack makes the package's folders with the umask's modes, where Debian's are 0755.
(umask 022 && "$src/tests/package/run.sh" "$work/build")
cp "$work/build/kervo_${version}_amd64.deb" "$stage/"

echo "== the site"
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$src" -B "$work/web" "${common[@]}" -DKERVO_DOS=ON >/dev/null
cmake --build "$work/web" -j"$jobs"
(cd "$work/web/site" && LC_ALL=C find . -type f | LC_ALL=C sort | sed 's|^\./||') |
  while IFS= read -r f; do printf 'kervo-web-%s/%s\t%s\n' "$version" "$f" "$work/web/site/$f"; done |
  python3 "$root/scripts/release/zip.py" "$stage/kervo-web-$version.zip"

echo "== KERVO.ZIP and the FreeDOS package"
dos="$work/dos"
mkdir -p "$dos"
# Text for DOS: plain ASCII with CR LF line ends (the gallery has them already).
crlf() {
  if LC_ALL=C grep -q '[^ -~]' <(tr -d '\r\n' <"$1"); then
    echo "scripts/release.sh: $1 is not plain ASCII" >&2
    exit 1
  fi
  sed 's/\r$//; s/$/\r/' "$1" >"$2"
}
sed "s/@VERSION@/$version/g" "$src/docs/kervo-dos.txt" >"$work/kervo-dos.txt"
crlf "$work/kervo-dos.txt" "$dos/KERVO.TXT"
crlf "$src/LICENSE" "$dos/LICENSE.TXT"
crlf "$src/data/pointers/hotspots" "$dos/HOTSPOTS.TXT"
# The gallery's names cut to 8.3, as DOS would show them.
pointers=(ARROW:arrow CROSSHAI:crosshair HAND:hand HOURGLAS:hourglass IBEAM:ibeam MOVE:move)
for p in "${pointers[@]}"; do crlf "$src/data/pointers/${p#*:}.msh" "$dos/${p%%:*}.MSH"; done
cp "$work/build/dos/KERVO.COM" "$dos/KERVO.COM"
cmp -s "$dos/KERVO.COM" "$work/web/site/KERVO.COM" ||
  { echo "scripts/release.sh: the site's KERVO.COM is not the desktop build's" >&2; exit 1; }
gallery=()
for p in "${pointers[@]}"; do gallery+=("${p%%:*}.MSH"); done
for f in KERVO.COM KERVO.TXT LICENSE.TXT HOTSPOTS.TXT "${gallery[@]}"; do printf '%s\t%s\n' "$f" "$dos/$f"; done |
  python3 "$root/scripts/release/zip.py" --dos "$stage/KERVO.ZIP"

# The FreeDOS package: what it installs under %DOSDIR%, the source zipped again in 8.3's place.
date=$(sed -n "s/^## $version (\([0-9-]*\))\$/\1/p" "$src/CHANGELOG.md" | head -n 1)
[ -n "$date" ] || { echo "scripts/release.sh: CHANGELOG.md has no entry for $version" >&2; exit 1; }
cat >"$work/kervo.lsm" <<LSM
Begin3
Title:          KERVO
Version:        $version
Entered-date:   $date
Description:    Mouse pointer editor for 16-colour VGA graphics
Summary:        Paints a 16 x 16 graphics-mode mouse pointer and saves it as C source holding the two masks that the mouse driver's function 9 takes.
Keywords:       mouse, pointer, cursor, VGA, editor
Author:         The KERVO developers
Maintained-by:  The KERVO developers
Platforms:      DOS (386 or later, VGA), FreeDOS, DOSBox
Copying-policy: MIT
End
LSM
crlf "$work/kervo.lsm" "$dos/KERVO.LSM"
(cd "$work" && LC_ALL=C find "$name" -type f | LC_ALL=C sort) |
  while IFS= read -r f; do printf '%s\t%s\n' "${f#"$name"/}" "$work/$f"; done |
  python3 "$root/scripts/release/zip.py" "$dos/SOURCES.ZIP"
{
  printf 'APPINFO/KERVO.LSM\t%s\n' "$dos/KERVO.LSM"
  printf 'BIN/KERVO.COM\t%s\n' "$dos/KERVO.COM"
  for f in KERVO.TXT LICENSE.TXT HOTSPOTS.TXT "${gallery[@]}"; do printf 'DOC/KERVO/%s\t%s\n' "$f" "$dos/$f"; done
  printf 'SOURCE/KERVO/SOURCES.ZIP\t%s\n' "$dos/SOURCES.ZIP"
} | python3 "$root/scripts/release/zip.py" --dos "$stage/freedos/kervo.zip"

(cd "$stage" && sha256sum "$name.tar.gz" "kervo_${version}_amd64.deb" "kervo-web-$version.zip" \
  KERVO.ZIP freedos/kervo.zip >SHA256SUMS)
# Only the release's own files are replaced: --dist may name a folder that holds others.
mkdir -p "$dist/freedos"
for f in "$name.tar.gz" "kervo_${version}_amd64.deb" "kervo-web-$version.zip" KERVO.ZIP \
  freedos/kervo.zip SHA256SUMS; do
  cp "$stage/$f" "$dist/$f"
done
echo "The release of $commit ($version) is in $dist:"
(cd "$dist" && cat SHA256SUMS)
