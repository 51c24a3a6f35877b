#!/usr/bin/env bash
# The release built twice from the same commit, as two people far apart would build it: in other
# folders, at other times, with another umask, locale, time zone and number of build jobs. Every
# file in dist/ must be the same bytes; where one is not, diffoscope shows how the two differ.
# Then what the release holds is checked (contents.sh), the site is served from the root and from
# a sub-folder (site_test.py), and KERVO.ZIP's KERVO.COM is run in DOSBox (dosbox.sh).
# Skipped where the tools are missing or the source is not a git checkout (tests/stage.sh).
# Usage: tests/release/run.sh [COMMIT]   (HEAD by default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=tests/stage.sh
source "$root/tests/stage.sh"
commit=${1:-HEAD}

need_tools git diffoscope faketime emcc clang++ ld.lld llvm-objcopy dpkg-deb lintian unzip zipinfo \
  dosbox Xvfb chromium chromedriver
# Both builds of one commit, even if another is made meanwhile; none where the source is an
# unpacked tarball, even one inside another repository.
[ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ] ||
  skip_stage "$root is not a git checkout"
commit=$(git -C "$root" rev-parse --verify --quiet "$commit^{commit}") ||
  skip_stage "$root has no commit ${1:-HEAD}"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kervo-reproducible.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The first build as a packager's machine: UTC, the C locale, umask 022, both cores.
mkdir -p "$scratch/first" "$scratch/second/elsewhere"
echo "== the first build"
(umask 022 && TZ=UTC LC_ALL=C TMPDIR="$scratch/first" \
  "$root/scripts/release.sh" --no-setup --commit "$commit" --jobs 2 --dist "$scratch/first/dist") \
  >"$scratch/first.log" 2>&1 || { cat "$scratch/first.log" >&2; fail "the first build failed"; }
# The second far from it: a year and a day later by the clock, fourteen hours east, in UTF-8,
# files private to their owner, one job at a time, in a folder deeper down. (man's sandbox, in
# the package test, refuses the shared memory of the faked clock.)
echo "== the second build"
(umask 077 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 TMPDIR="$scratch/second/elsewhere" \
  MAN_DISABLE_SECCOMP=1 faketime -f '+366d' "$root/scripts/release.sh" --no-setup --commit "$commit" --jobs 1 \
  --dist "$scratch/second/dist") >"$scratch/second.log" 2>&1 ||
  { cat "$scratch/second.log" >&2; fail "the second build failed"; }

first="$scratch/first/dist"
second="$scratch/second/dist"
listed() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
files=$(listed "$first")
[ "$files" = "$(listed "$second")" ] ||
  fail "the two builds made different files: $(diff <(echo "$files") <(listed "$second"))"
[ "$(wc -l <<<"$files")" = 6 ] || fail "the release is not six files: $files"
differ=0
while IFS= read -r f; do
  if ! cmp -s "$first/$f" "$second/$f"; then
    echo "== $f differs between the two builds:" >&2
    diffoscope --text - "$first/$f" "$second/$f" >&2 || true
    differ=1
  fi
done <<<"$files"
[ "$differ" = 0 ] || fail "the two builds are not the same bytes"
(cd "$first" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
echo "the two builds are the same bytes"

version=$(sed -n 's/^kervo_\(.*\)_amd64\.deb$/\1/p' <<<"$files")
"$here/contents.sh" "$first" "$version" "$scratch"
/usr/bin/python3 "$here/site_test.py" "$first/kervo-web-$version.zip" "$version"
"$here/dosbox.sh" "$first/KERVO.ZIP" "$version"
echo "release test passed: $version"
