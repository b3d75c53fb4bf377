#!/usr/bin/env bash
# Builds the libFuzzer binaries (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes one target for as long as asked:
#
#   scripts/fuzz.sh TARGET [SECONDS]     (default 60 seconds)
#
# TARGET is one of the fuzz/*Fuzz.cpp files in lower case with dashes:
# save-data, save-time, table, template, scene, progress. The committed seeds in
# fuzz/corpus/TARGET are read, never written; inputs the fuzzer finds go to
# build/fuzz/corpus/TARGET, and a failing input to build/fuzz/crashes/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
for source in fuzz/*Fuzz.cpp; do
  name=$(basename "$source" Fuzz.cpp | sed -E 's/([a-z])([A-Z])/\1-\2/g' | tr '[:upper:]' '[:lower:]')
  targets+=("$name")
done
usage() {
  echo "usage: $0 TARGET [SECONDS]   TARGET: ${targets[*]}" >&2
  exit 2
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
target=$1
seconds=${2:-60}
[[ " ${targets[*]} " == *" $target "* ]] || usage
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || usage

./scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "fuzz-$target"

found=build/fuzz/corpus/$target
crashes=build/fuzz/crashes/$target
mkdir -p "$found" "$crashes"
# A slow input counts as a fault as well; leaks are reported too.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "build/fuzz/fuzz-$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$crashes/" "$found" "fuzz/corpus/$target"
