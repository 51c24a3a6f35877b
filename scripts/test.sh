#!/usr/bin/env bash
# Sets up, builds and runs every test: a normal build, a build under AddressSanitizer and
# UndefinedBehaviorSanitizer, the real window under Xvfb, the install, bounded fuzzing and a
# short soak. Exits non-zero on any failure.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
jobs="$(nproc)"

for variant in normal sanitize; do
  dir="$here/build-test-$variant"
  sanitize=OFF
  [ "$variant" = sanitize ] && sanitize=ON
  echo "== $variant build"
  cmake -S "$here" -B "$dir" -DKERVO_SANITIZE=$sanitize -DKERVO_BENCH=$([ $variant = normal ] && echo ON || echo OFF) >/dev/null
  cmake --build "$dir" -j"$jobs"
  echo "== $variant tests"
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure
done

echo "== real window under Xvfb"
"$here/tests/window/run.sh" "$here/build-test-normal/kervo"

echo "== install"
"$here/tests/install/run.sh" "$here/build-test-normal"

echo "== fuzzing the readers of outside bytes, 20 s each"
"$here/fuzz/run.sh" 20

echo "== soak: 20,000 random events"
"$here/scripts/soak.sh" 20000
