#!/usr/bin/env bash
# The fortify level of a packager's flags is the one the programs compile at: configured (in a
# scratch folder, Release, only the programs' libraries) with -D_FORTIFY_SOURCE=3 in
# CMAKE_CXX_FLAGS, or in CPPFLAGS, which CMake itself passes to no compiler, every compile command
# says 3 and none says another; with -U_FORTIFY_SOURCE alone none fortifies; with no level given
# every one says 2, Debian's own.
# Usage: tests/package/fortify.sh SOURCE_DIR CXX_COMPILER
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR CXX_COMPILER" >&2; exit 2; }
source_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Configures a build in folder $3 with CPPFLAGS $1 and CMAKE_CXX_FLAGS $2.
configure() {
  CPPFLAGS=$1 cmake -S "$source_dir" -B "$3" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=$2" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DKERVO_WINDOW=OFF -DKERVO_TESTS=OFF -DKERVO_DOS=OFF -DKERVO_BENCH=OFF -DKERVO_FUZZ=OFF \
    >"$3.log" 2>&1 || fail "cannot configure with CPPFLAGS='$1' CMAKE_CXX_FLAGS='$2': $(tail -5 "$3.log")"
}
compiler=$2

# CPPFLAGS, compile flags, the one setting every compile command must hold.
cases=(
  "|-D_FORTIFY_SOURCE=3|-D_FORTIFY_SOURCE=3"
  "-D_FORTIFY_SOURCE=3||-D_FORTIFY_SOURCE=3"
  "-Wdate-time -D _FORTIFY_SOURCE=3|-O2|-D_FORTIFY_SOURCE=3"
  "|-U_FORTIFY_SOURCE|-U_FORTIFY_SOURCE"
  "||-D_FORTIFY_SOURCE=2"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r cppflags cxxflags want <<<"$c"
  n=$((n + 1))
  configure "$cppflags" "$cxxflags" "$work/$n"
  commands=$(grep -c '"command"' "$work/$n/compile_commands.json")
  [ "$commands" -gt 0 ] || fail "no compile commands"
  # Each setting with the number of commands that hold it.
  got=$(grep -o -- '-[DU] *_FORTIFY_SOURCE[=0-9]*' "$work/$n/compile_commands.json" | sort |
    uniq -c | sed 's/^ *//' | paste -sd ,)
  [ "$got" = "$commands $want" ] ||
    fail "CPPFLAGS='$cppflags' CMAKE_CXX_FLAGS='$cxxflags': of $commands compile commands, ${got:-none hold a level}; each must hold $want"
  echo "ok: CPPFLAGS='$cppflags' CMAKE_CXX_FLAGS='$cxxflags': $want"
done
echo "fortify test passed"
