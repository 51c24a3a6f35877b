#!/usr/bin/env bash
# Sets up, builds and starts the editor in the current directory (where it saves its files).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -DKERVO_TESTS=OFF -DKERVO_BENCH=OFF >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target kervo
exec "$here/build/kervo"
