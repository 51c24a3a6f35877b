#!/usr/bin/env bash
# Checks that every C++ file git knows is formatted as .clang-format says (clang-format 14), and
# names the ones that are not. scripts/check_format.sh --fix formats them in place.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
if [ "${1:-}" = --fix ]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 -i
  exit 0
fi
bad=()
while IFS= read -r -d '' f; do
  clang-format-14 --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files -z '*.cpp' '*.h')
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted (scripts/check_format.sh --fix): %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "formatting: every file as .clang-format says"
