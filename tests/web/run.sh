#!/usr/bin/env bash
# The page in each browser engine, each from Debian's packages (tests/web/engines.py): headless
# Chromium through chromium-driver, headless Firefox ESR over its own Marionette, WebKitGTK's
# MiniBrowser through WebKitWebDriver on an Xvfb of its own; served from 127.0.0.1. The
# real-window test's scenarios through the browser's own input, the canvas against the scripted
# host's screens, the downloads against the desktop programs' files, opening files by the
# picker, a drop and ?open=, a broken file, the key table, a reload.
# Usage: tests/web/run.sh WEB_BUILD DESKTOP_BUILD [ENGINE...]
#   WEB_BUILD      the Emscripten build (scripts/web.sh build makes build-web); the stage is
#                  skipped without one
#   DESKTOP_BUILD  a desktop build with kervo, kervo-msh and kervo_web_script
#   ENGINE         chromium, firefox or webkit; all three when none is named
# KERVO_PAGE_TESTS="test_a test_b" runs those tests alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/stage.sh
source "$here/../stage.sh"
usage="Usage: tests/web/run.sh WEB_BUILD DESKTOP_BUILD [chromium|firefox|webkit]..."
if [ $# -lt 2 ]; then
  echo "$usage" >&2
  exit 2
fi
if [ -z "$1" ] || [ ! -e "$1/site/index.html" ] || [ ! -e "$1/test-site/keys.html" ]; then
  skip_stage "no Emscripten build of the page${1:+ in $1} (scripts/web.sh build makes build-web;" \
    "configure this build with -DKERVO_WEB_BUILD=THAT_FOLDER)"
fi
web=$(cd "$1" && pwd)
desktop=$(cd "$2" && pwd)
shift 2
engines=("$@")
[ ${#engines[@]} -gt 0 ] || engines=(chromium firefox webkit)
for f in "$desktop/kervo" "$desktop/kervo-msh" "$desktop/kervo_web_script"; do
  [ -e "$f" ] || { echo "tests/web/run.sh: no $f" >&2; exit 2; }
done
# Each engine's browser and driver, as engines.py takes them, and Selenium.
tools=(/usr/bin/python3)
for e in "${engines[@]}"; do
  case "$e" in
    chromium) tools+=(/usr/bin/chromium /usr/bin/chromedriver) ;;
    firefox) tools+=(/usr/bin/firefox-esr) ;;
    webkit) tools+=(/usr/bin/WebKitWebDriver /usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser
      /usr/bin/Xvfb /usr/bin/xdotool) ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
for f in "${tools[@]}"; do
  [ -x "$f" ] || skip_stage "no $f (scripts/setup.sh installs it)"
done
/usr/bin/python3 -c 'import selenium' 2>/dev/null ||
  skip_stage "no Selenium for /usr/bin/python3 (scripts/setup.sh installs python3-selenium)"
# Each engine in turn, all of them even after one fails.
failed=()
for e in "${engines[@]}"; do
  /usr/bin/python3 "$here/page_test.py" "$web/site" "$web/test-site" "$desktop" "$here/../.." "$e" ||
    failed+=("$e")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "page test failed in: ${failed[*]}" >&2
  exit 1
fi
