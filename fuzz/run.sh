#!/usr/bin/env bash
# Runs the libFuzzer targets that a Clang build makes (fuzz/CMakeLists.txt: AddressSanitizer and
# UndefinedBehaviorSanitizer) side by side, each for SECONDS seconds (20 by default), from its seed
# corpus in fuzz/corpus/<target>/. With --build it takes that build as it is built (the fuzz
# stage of ctest); without, it installs what is missing and configures and builds its own Clang
# build in build-fuzz. Exits non-zero on any crash, leak, out-of-bounds access, undefined
# behaviour, memory blow-up or hang; the inputs found and the logs stay under the build, in fuzz/.
#   fuzz/run.sh [--build DIR] [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=tests/stage.sh
source "$here/tests/stage.sh"
build=""
[ "${1:-}" != --build ] || { build="$2" && shift 2; }
seconds="${1:-20}"
targets=(putimag putimage msh_reader cursor_import)

if [ -z "$build" ]; then
  "$here/scripts/setup.sh"
  build="$here/build-fuzz"
  cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DKERVO_WINDOW=OFF -DKERVO_TESTS=OFF -DKERVO_FUZZ=ON \
    -DKERVO_BENCH=OFF >/dev/null
  echo "== building the fuzz targets in $build"
  cmake --build "$build" -j"$(nproc)" --target fuzzers >/dev/null
fi
out="$build/fuzz"
for t in "${targets[@]}"; do
  [ -x "$out/${t}_fuzz" ] ||
    skip_stage "$build has no fuzz target ${t}_fuzz: configure it with clang++ and -DKERVO_FUZZ=ON"
done

mkdir -p "$out/artifacts"
# The seed corpus is checked in; its maker runs only when a target's seeds are missing.
for t in putimag putimage; do
  [ -n "$(ls -A "$here/fuzz/corpus/$t" 2>/dev/null)" ] || "$out/make_corpus" "$here/fuzz/corpus"
done

# One process a target, as many at once as there are cores, each for its full time.
fuzz() {
  local t=$1 dict=()
  [ -f "$here/fuzz/$t.dict" ] && dict=(-dict="$here/fuzz/$t.dict")
  mkdir -p "$out/corpus/$t"
  # New inputs go to the working corpus under the build; the seed corpus is only read.
  "$out/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=20000 \
    -print_final_stats=1 -artifact_prefix="$out/artifacts/$t-" "${dict[@]}" \
    "$out/corpus/$t" "$here/fuzz/corpus/$t" >"$out/$t.log" 2>&1
}
echo "== ${targets[*]}: ${seconds}s each, up to $(nproc) at once"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  rm -f "$out/$t.passed"
  { fuzz "$t" && touch "$out/$t.passed"; } &
done
wait

status=0
for t in "${targets[@]}"; do
  if [ -e "$out/$t.passed" ]; then
    echo "== $t: $(grep -E '^stat::number_of_executed_units' "$out/$t.log" || echo 'done')"
  else
    echo "== $t FAILED (the input is in $out/artifacts/, the log in $out/$t.log)"
    tail -n 60 "$out/$t.log"
    status=1
  fi
done
exit $status
