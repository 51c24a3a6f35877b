#!/usr/bin/env bash
# The page in headless Chromium (the system's browser, driven through python3-selenium and
# chromium-driver), served from 127.0.0.1: the real-window test's scenarios through DOM events,
# the canvas against the scripted host's screens, the downloads against the desktop programs'
# files, opening files by the picker, a drop and ?open=, a broken file, the key table, a reload.
# Usage: tests/web/run.sh WEB_BUILD DESKTOP_BUILD
#   WEB_BUILD      the Emscripten build (scripts/web.sh build makes build-web); the stage is
#                  skipped without one
#   DESKTOP_BUILD  a desktop build with kervo, kervo-msh and kervo_web_script
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/stage.sh
source "$here/../stage.sh"
if [ $# -ne 2 ]; then
  echo "Usage: tests/web/run.sh WEB_BUILD DESKTOP_BUILD" >&2
  exit 2
fi
if [ -z "$1" ] || [ ! -e "$1/site/index.html" ] || [ ! -e "$1/test-site/keys.html" ]; then
  skip_stage "no Emscripten build of the page${1:+ in $1} (scripts/web.sh build makes build-web;" \
    "configure this build with -DKERVO_WEB_BUILD=THAT_FOLDER)"
fi
web=$(cd "$1" && pwd)
desktop=$(cd "$2" && pwd)
for f in "$desktop/kervo" "$desktop/kervo-msh" "$desktop/kervo_web_script"; do
  [ -e "$f" ] || { echo "tests/web/run.sh: no $f" >&2; exit 2; }
done
# The system's browser, its driver and Selenium, as page_test.py takes them.
for f in /usr/bin/chromium /usr/bin/chromedriver /usr/bin/python3; do
  [ -x "$f" ] || skip_stage "no $f (scripts/setup.sh installs it)"
done
/usr/bin/python3 -c 'import selenium' 2>/dev/null ||
  skip_stage "no Selenium for /usr/bin/python3 (scripts/setup.sh installs python3-selenium)"
exec /usr/bin/python3 "$here/page_test.py" "$web/site" "$web/test-site" "$desktop" "$here/../.."
