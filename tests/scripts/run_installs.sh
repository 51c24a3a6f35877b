#!/usr/bin/env bash
# scripts/run.sh, the way to start the editor, installs only what building and running it needs:
# on a machine where no package is installed it asks apt-get for the compiler, CMake, SDL2 and
# libpng, and for nothing that only the tests, the page or the DOS programs need. dpkg-query,
# apt-get and sudo are stand-ins here that say nothing is installed and note what they are asked;
# a stand-in cmake ends the script after its set-up.
# Usage: tests/scripts/run_installs.sh SOURCE_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 SOURCE_DIR" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bin"
stand_in() { printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1" && chmod +x "$work/bin/$1"; }
stand_in dpkg-query 'exit 1'
stand_in apt-get "echo \"\$*\" >>'$work/asked'"
stand_in sudo 'exec "$@"'
stand_in cmake 'exit 3'

status=0
PATH="$work/bin:$PATH" bash "$1/scripts/run.sh" >"$work/said" 2>&1 || status=$?
[ "$status" = 3 ] || fail "scripts/run.sh did not come to building (status $status): $(cat "$work/said")"
asked=" $(grep -- '^install ' "$work/asked" | tr '\n' ' ') "
for p in build-essential cmake libsdl2-dev libpng-dev; do
  [[ $asked == *" $p "* ]] || fail "scripts/run.sh does not install $p: it asked for$asked"
done
for p in chromium chromium-driver emscripten dosbox fp-compiler nasm xvfb lintian python3-selenium \
  libgtest-dev; do
  [[ $asked != *" $p "* ]] || fail "scripts/run.sh installs $p, which only the tests need"
done
echo "scripts/run.sh installs only the editor's packages:$asked"
