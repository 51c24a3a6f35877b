#!/usr/bin/env bash
# Checks the folders' include rules over the sources under SOURCE_DIR and names each include that
# breaks one:
#   platform/ (its own files)  the platform/ root only
#   platform/com/              the platform/ root and itself: the real PC
#   platform/desktop/          the platform/ root and itself
#   platform/pc/               the platform/ root, itself and platform/desktop/: no host, nothing
#                              of the program
#   input/                     the platform/ root and itself
#   gui/                       that and input/
#   editor/                    that and gui/: the portable program
# and SDL only in host/sdl/, bench/ and tests/sdl/, Emscripten only in host/web/, bench/ and the
# page's own glue in web/ and tests/web/.
# Usage: tests/layout.sh SOURCE_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 SOURCE_DIR" >&2; exit 2; }
cd "$1"

# The folders' own files only: the root's rule is not its subfolders'.
root_files() { find "$1" -maxdepth 1 -type f; }
tree_files() { find "$1" -type f; }

# The quoted includes that the files on standard input make, as "FILE:LINE: PATH".
includes() {
  local file
  while IFS= read -r file; do
    case "$file" in *.cpp | *.h | *.S | */include/*) ;; *) continue ;; esac
    grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
      sed -E 's/^([^:]*:[0-9]*):[^"]*"([^"]*)".*/\1: \2/' || true
  done
}

broken=0
# Prints each include by the files on standard input whose path matches none of the patterns
# given (extended regular expressions, whole paths).
only() {
  local rule=$1 allowed
  shift
  allowed=$(printf '|%s' "$@")
  allowed="^(${allowed:1})$"
  while IFS= read -r line; do
    [[ ${line##*: } =~ $allowed ]] && continue
    echo "$line: $rule"
    broken=1
  done < <(includes)
}

# Directly in platform/: no folder below it.
readonly platform_root='platform/[^/]+'
only "the platform/ root sees only itself" "$platform_root" < <(root_files platform)
only "platform/com/ sees only the platform/ root and itself" "$platform_root" 'platform/com/.*' \
  < <(tree_files platform/com)
only "platform/desktop/ sees only the platform/ root and itself" "$platform_root" \
  'platform/desktop/.*' < <(tree_files platform/desktop)
only "platform/pc/ sees only the platform/ root, itself and platform/desktop/" "$platform_root" \
  'platform/pc/.*' 'platform/desktop/.*' < <(tree_files platform/pc)
only "input/ sees only the platform/ root and itself" "$platform_root" 'input/.*' \
  < <(tree_files input)
only "gui/ sees only the platform/ root, input/ and itself" "$platform_root" 'input/.*' 'gui/.*' \
  < <(tree_files gui)
only "editor/ sees only the platform/ root, input/, gui/ and itself" "$platform_root" 'input/.*' \
  'gui/.*' 'editor/.*' < <(tree_files editor)

# SDL and Emscripten, by any include of theirs.
library_includes() {
  local library=$1 pattern=$2
  shift 2
  local allowed
  allowed=$(printf '|%s' "$@")
  allowed="^\./(${allowed:1})/"
  while IFS= read -r line; do
    [[ $line =~ $allowed ]] && continue
    echo "$line: only ${*/%//} include $library"
    broken=1
  done < <(grep -rEn --include='*.cpp' --include='*.h' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" . --exclude-dir='build*' || true)
}
library_includes SDL 'SDL[^/]*\.h|SDL2/' host/sdl bench tests/sdl
library_includes Emscripten 'emscripten' host/web bench web tests/web

[ "$broken" = 0 ] || exit 1
echo "layout: every include keeps to its folder's rules"
