#!/usr/bin/env bash
# KERVO in the browser: installs what is missing, builds the site into build-web/site/ (static
# files only: index.html, its script and style, kervo.js, kervo.wasm and the gallery) and serves
# it on http://127.0.0.1:8000/. Any static web server can serve that folder as it is.
# Usage: scripts/web.sh [--port N]   build and serve
#        scripts/web.sh build        build only
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

serve=1
port=8000
while [ $# -gt 0 ]; do
  case "$1" in
    build) serve=0 ;;
    --port)
      [ $# -ge 2 ] || { echo "scripts/web.sh: --port needs a number" >&2; exit 2; }
      port="$2"
      shift
      ;;
    *)
      echo "Usage: scripts/web.sh [build] [--port N]" >&2
      exit 2
      ;;
  esac
  shift
done
if ! [[ $port =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "scripts/web.sh: --port takes a number from 1 to 65535, not '$port'" >&2
  exit 2
fi

packages=(emscripten libstb-dev cmake make nasm python3)
"$here/scripts/install_missing.sh" "${packages[@]}"

# Debian's Emscripten runs its JavaScript optimizer on the system's Node modules.
export NODE_PATH=/usr/share/nodejs
build="$here/build-web"
emcmake cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"
echo "The site is in $build/site/"
[ "$serve" = 1 ] || exit 0

echo "KERVO in the browser: http://127.0.0.1:$port/ (Ctrl+C ends the server)"
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/site"
