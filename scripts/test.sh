#!/usr/bin/env bash
# The test command: installs everything the tests need, checks the formatting, builds the page
# (scripts/web.sh) and four builds, and runs ctest in each. Every stage of testing is a ctest
# test with a label (tests/stages.cmake); each build runs the suites (unit) and the stages it is
# the build for:
#   normal         the real window under Xvfb, the page in Chromium, Firefox and WebKit, SHOW.COM
#                  (with and without a mouse driver) and KERVO.COM in DOSBox, the install and the
#                  soak
#   sanitize       none: the suites under AddressSanitizer and UndefinedBehaviorSanitizer
#   release-gcc    the Debian package and the packager's fortify level (Release, -O3, GCC), and
#                  the release built twice and compared byte for byte
#   release-clang  bounded fuzzing of the readers of outside bytes (Release, Clang)
# Everything was installed first, so here a stage that would be skipped fails. Exits non-zero on
# any failure.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
jobs="$(nproc)"
export KERVO_STAGES_REQUIRED=1

echo "== formatting"
"$here/scripts/check_format.sh"

echo "== the page's Emscripten build"
"$here/scripts/web.sh" build

# Warnings are errors here, and every part a build can have is asked for by name, so that a build
# folder whose cache left something out fails instead of passing with fewer tests.
# Usage: build VARIANT STAGES CMAKE_ARGUMENT...   (STAGES: labels as a regular expression, or "")
build() {
  local variant="$1" stages="$2"
  shift 2
  local dir="$here/build-test-$variant"
  echo "== $variant build"
  cmake -S "$here" -B "$dir" -DKERVO_WERROR=ON -DKERVO_WINDOW=ON -DKERVO_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  echo "== $variant: the suites"
  ctest --test-dir "$dir" -j"$jobs" -L '^unit$' --no-tests=error --output-on-failure
  [ -n "$stages" ] || return 0
  echo "== $variant: the stages $stages"
  # Each stage is heavy (an X server and DOSBox or a browser, fuzzers on every core): two at once.
  ctest --test-dir "$dir" -j2 -L "^($stages)\$" --no-tests=error --output-on-failure
}
build normal 'window|page|dos|install|soak' -DKERVO_SANITIZE=OFF -DKERVO_BENCH=ON -DKERVO_FUZZ=OFF \
  -DKERVO_DOS=ON -DKERVO_WEB_BUILD="$here/build-web"
build sanitize '' -DKERVO_SANITIZE=ON -DKERVO_BENCH=OFF -DKERVO_FUZZ=OFF -DKERVO_DOS=OFF
build release-gcc 'package|release' -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DKERVO_SANITIZE=OFF \
  -DKERVO_BENCH=ON -DKERVO_FUZZ=OFF -DKERVO_DOS=ON
build release-clang fuzz -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DKERVO_SANITIZE=OFF \
  -DKERVO_BENCH=ON -DKERVO_FUZZ=ON -DKERVO_DOS=OFF
