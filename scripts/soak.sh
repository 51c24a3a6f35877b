#!/usr/bin/env bash
# Builds and runs the soak (tests/soak/soak.cpp): EVENTS random events over the whole editor
# (100000 by default) from SEED (a fixed one by default), checked against a model of the grid of
# its own, with no descriptors or memory gained. Exits non-zero when anything is wrong.
# SANITIZE=1 builds it with AddressSanitizer and UndefinedBehaviorSanitizer.
#   scripts/soak.sh [EVENTS [SEED]]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"

sanitize=OFF
flags=(-std=c++20 -O2 -g -Wall -Wextra -Werror)
dir="$here/build-soak"
if [ "${SANITIZE:-0}" = 1 ]; then
  sanitize=ON
  flags+=(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  dir="$here/build-soak-sanitize"
fi
cmake -S "$here" -B "$dir" -DKERVO_SANITIZE=$sanitize -DKERVO_WINDOW=OFF -DKERVO_TESTS=OFF \
  -DKERVO_BENCH=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target kervo_editor >/dev/null
c++ "${flags[@]}" -I"$here" "$here/tests/soak/soak.cpp" "$dir/libkervo_editor.a" \
  "$dir/libkervo_gui.a" "$dir/libkervo_input.a" "$dir/libkervo_platform.a" -lpng -o "$dir/kervo_soak"
"$dir/kervo_soak" "$@"
