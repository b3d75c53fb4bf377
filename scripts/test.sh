#!/usr/bin/env bash
# Builds everything and runs the whole suite twice: optimised, then under
# AddressSanitizer and UndefinedBehaviorSanitizer. Ends with a short benchmark run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan
if [ -x build/release/idle-defence-bench ]; then
  echo "Benchmark smoke run:"
  build/release/idle-defence-bench --smoke
fi
