#!/usr/bin/env bash
# Installs what building and running the editor needs, where it is missing (and nothing for the
# tests: that is the test command's set-up), builds it and starts it in the current directory,
# where it saves its files.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" --editor
cmake -S "$here" -B "$here/build" -DKERVO_TESTS=OFF -DKERVO_BENCH=OFF >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target kervo
exec "$here/build/kervo"
