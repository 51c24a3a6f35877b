#!/usr/bin/env bash
# The page in headless Chromium (the system's browser, driven through python3-selenium and
# chromium-driver), served from 127.0.0.1: the real-window test's scenarios through DOM events,
# the canvas against the scripted host's screens, the downloads against the desktop programs'
# files, opening files by the picker, a drop and ?open=, a broken file, the key table, a reload.
# Usage: tests/web/run.sh WEB_BUILD DESKTOP_BUILD
#   WEB_BUILD      the Emscripten build (scripts/web.sh build makes build-web)
#   DESKTOP_BUILD  a desktop build with kervo, kervo-msh and kervo_web_script
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -ne 2 ]; then
  echo "Usage: tests/web/run.sh WEB_BUILD DESKTOP_BUILD" >&2
  exit 2
fi
web=$(cd "$1" && pwd)
desktop=$(cd "$2" && pwd)
for f in "$web/site/index.html" "$web/test-site/keys.html" "$desktop/kervo" "$desktop/kervo-msh" \
  "$desktop/kervo_web_script"; do
  [ -e "$f" ] || { echo "tests/web/run.sh: no $f" >&2; exit 2; }
done
exec /usr/bin/python3 "$here/page_test.py" "$web/site" "$web/test-site" "$desktop" "$here/../.."
