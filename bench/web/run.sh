#!/usr/bin/env bash
# Builds the page (scripts/web.sh build) and measures it in Chromium, Firefox and WebKit side by
# side (tests/web/engines.py): navigation to the first frame, a click to the changed canvas
# pixel, the browser's CPU while the page is idle and while the pointer moves, the bytes of a
# first visit gzipped. Prints a Markdown table.
# Usage: bench/web/run.sh [REPETITIONS] [--docs]   (--docs also writes docs/web.png, in Chromium)
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
reps=10
shot=()
for a in "$@"; do
  case "$a" in
    --docs) shot=("$here/docs/web.png") ;;
    *[!0-9]* | "") echo "Usage: bench/web/run.sh [REPETITIONS] [--docs]" >&2; exit 2 ;;
    *) reps="$a" ;;
  esac
done
"$here/scripts/setup.sh"
"$here/scripts/web.sh" build >/dev/null
webkit=$(dpkg-query -W -f '${Version}' libwebkit2gtk-4.1-0 2>/dev/null || echo unknown)
echo "Measured $(date +%Y-%m-%d) on $(nproc) cores ($(uname -m)), $(chromium --version 2>/dev/null | head -1), $(firefox-esr --version 2>/dev/null | head -1), WebKitGTK $webkit, other work running beside it."
echo
exec /usr/bin/python3 "$here/bench/web/measure.py" "$here/build-web/site" "$reps" "${shot[@]}"
