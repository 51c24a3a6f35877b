#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang, under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS seconds (20 by default), starting from its
# seed corpus in fuzz/corpus/<target>/. Exits non-zero on any crash, leak, out-of-bounds access,
# undefined behaviour, memory blow-up or hang. Installs clang and its fuzzer runtime when missing
# (through sudo when not root).
#   fuzz/run.sh [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
out="$here/build-fuzz"
targets=(putimag putimage msh_reader)
mkdir -p "$out/obj" "$out/artifacts"

have_fuzzer() {
  command -v clang++ >/dev/null || return 1
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer - -o "$out/probe" 2>/dev/null
}
if ! have_fuzzer; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing clang"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang
  if ! have_fuzzer; then
    # Debian keeps libFuzzer in the compiler-rt package of the clang version.
    major="$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n1)"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "libclang-rt-$major-dev"
  fi
  have_fuzzer || { echo "clang cannot build libFuzzer targets" >&2; exit 1; }
fi

flags=(-std=c++20 -g -O1 -Wall -Wextra -Werror -fno-omit-frame-pointer
  -fsanitize=address,undefined -fno-sanitize-recover=all -I"$here")
cd "$here"
echo "== building the fuzz targets"
objects=()
pids=()
for s in platform/*.cpp platform/host/scripted_host.cpp input/*.cpp gui/*.cpp; do
  o="$out/obj/${s//\//_}.o"
  objects+=("$o")
  clang++ "${flags[@]}" -fsanitize=fuzzer-no-link -c "$s" -o "$o" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
# The saved-pointer reader stands alone.
declare -A extra=([msh_reader]="msh/reader.cpp msh/shape.cpp msh/msh_text.cpp")
for t in "${targets[@]}"; do
  # shellcheck disable=SC2086
  clang++ "${flags[@]}" -fsanitize=fuzzer "fuzz/${t}_fuzz.cpp" ${extra[$t]:-} "${objects[@]}" \
    -o "$out/${t}_fuzz"
done
# The seed corpus is checked in; its maker is built every time so that it keeps building, and
# run only when a target's seeds are missing.
clang++ "${flags[@]}" -fsanitize=fuzzer-no-link fuzz/make_corpus.cpp "${objects[@]}" \
  -o "$out/make_corpus"
for t in putimag putimage; do
  [ -n "$(ls -A "fuzz/corpus/$t" 2>/dev/null)" ] || "$out/make_corpus" "$here/fuzz/corpus"
done

status=0
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  echo "== $t for ${seconds}s"
  # New inputs go to the working corpus under build-fuzz; the seed corpus is only read.
  if "$out/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=20000 \
    -print_final_stats=1 -artifact_prefix="$out/artifacts/$t-" "${dict[@]}" \
    "$out/corpus/$t" "$here/fuzz/corpus/$t" >"$out/$t.log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' "$out/$t.log" || true
  else
    echo "== $t FAILED (the input is in $out/artifacts/, the log in $out/$t.log)"
    tail -n 60 "$out/$t.log"
    status=1
  fi
done
exit $status
