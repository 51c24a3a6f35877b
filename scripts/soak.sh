#!/usr/bin/env bash
# Runs the soak that the build makes (kervo_soak, from tests/soak/soak.cpp): EVENTS random events
# over the whole editor (100000 by default) from SEED (a fixed one by default), checked against a
# model of the grid of its own, with no descriptors or memory gained. Exits non-zero when anything
# is wrong. Without --build it configures and builds its own build in build-soak, or with
# SANITIZE=1 under AddressSanitizer and UndefinedBehaviorSanitizer in build-soak-sanitize.
#   scripts/soak.sh [--build DIR] [EVENTS [SEED]]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build=""
[ "${1:-}" != --build ] || { build="$2" && shift 2; }

"$here/scripts/setup.sh"
if [ -z "$build" ]; then
  sanitize=OFF
  build="$here/build-soak"
  if [ "${SANITIZE:-0}" = 1 ]; then
    sanitize=ON
    build="$here/build-soak-sanitize"
  fi
  cmake -S "$here" -B "$build" -DKERVO_SANITIZE=$sanitize -DKERVO_WINDOW=OFF -DKERVO_TESTS=ON -DKERVO_BENCH=OFF \
    -DKERVO_FUZZ=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target kervo_soak >/dev/null
"$build/kervo_soak" "$@"
