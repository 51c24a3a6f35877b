#!/usr/bin/env bash
# Sets up, checks the formatting, builds and runs every test: a normal build, a build under
# AddressSanitizer and UndefinedBehaviorSanitizer, Release builds with GCC and with Clang, the real
# window under Xvfb, the browser page in headless Chromium, kervo-msh's DOS programs (with and
# without a mouse driver) and KERVO.COM in DOSBox, the install, the Debian package, bounded fuzzing
# and a short soak. Exits non-zero on any failure.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
jobs="$(nproc)"

echo "== formatting"
"$here/scripts/check_format.sh"

# Warnings are errors here, and every part a build can have is asked for by name, so that a build
# folder whose cache left something out fails instead of passing with fewer tests. Besides the
# default build and the sanitizers, the two builds a packager makes: Release (-O3) with GCC and
# with Clang, the second with the fuzz targets.
build() {
  local variant="$1"
  shift
  local dir="$here/build-test-$variant"
  echo "== $variant build"
  cmake -S "$here" -B "$dir" -DKERVO_WERROR=ON -DKERVO_WINDOW=ON -DKERVO_TESTS=ON -DKERVO_DOS=ON "$@" \
    >/dev/null
  cmake --build "$dir" -j"$jobs"
  echo "== $variant tests"
  ctest --test-dir "$dir" -j"$jobs" --no-tests=error --output-on-failure
}
build normal -DKERVO_SANITIZE=OFF -DKERVO_BENCH=ON -DKERVO_FUZZ=OFF
build sanitize -DKERVO_SANITIZE=ON -DKERVO_BENCH=OFF -DKERVO_FUZZ=OFF
build release-gcc -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DKERVO_SANITIZE=OFF \
  -DKERVO_BENCH=ON -DKERVO_FUZZ=OFF
build release-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DKERVO_SANITIZE=OFF \
  -DKERVO_BENCH=ON -DKERVO_FUZZ=ON

echo "== real window under Xvfb"
"$here/tests/window/run.sh" "$here/build-test-normal/kervo"

echo "== the page in headless Chromium"
"$here/scripts/web.sh" build
"$here/tests/web/run.sh" "$here/build-web" "$here/build-test-normal"

echo "== SHOW.COM in DOSBox under Xvfb"
"$here/tests/dos/run.sh" "$here/build-test-normal"

echo "== SHOW.COM in DOSBox with no mouse driver"
"$here/tests/dos/no_driver.sh" "$here/build-test-normal"

echo "== KERVO.COM in DOSBox under Xvfb"
"$here/scripts/dos.sh" --werror --build "$here/build-test-dos"
"$here/tests/dos/kervo_com.sh" "$here/build-test-normal" "$here/build-test-dos/KERVO.COM"

echo "== install"
"$here/tests/install/run.sh" "$here/build-test-normal"

echo "== Debian package"
"$here/tests/package/run.sh" "$here/build-test-release-gcc"

echo "== fuzzing the readers of outside bytes, side by side, 120 s each"
"$here/fuzz/run.sh" --build "$here/build-test-release-clang" 120

echo "== soak: 20,000 random events"
"$here/scripts/soak.sh" --build "$here/build-test-normal" 20000
