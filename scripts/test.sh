#!/usr/bin/env bash
# Builds everything and runs the whole suite three times: optimised, under
# AddressSanitizer and UndefinedBehaviorSanitizer, and built with clang (a
# second compiler catches what one lets pass, such as reliance on the order in
# which arguments are evaluated). Each run replays the fuzz corpus as well; the
# optimised one installs the game into a scratch prefix and builds its package
# too, and with IDLE_TEST_DPKG=1 (as root, on a disposable machine) installs
# that package for real and purges it again.
# Then the web build and its tests (scripts/web.sh), and a short benchmark run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs=${IDLE_JOBS:-$(nproc)}  # IDLE_JOBS caps parallel jobs on a shared machine
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release
# The package installed into this machine for real, then purged: only when
# asked, on a machine of its own, since it changes the system while it runs.
if [ "${IDLE_TEST_DPKG:-0}" = 1 ]; then
  rm -f build/package/*.deb
  cpack --config build/release/CPackConfig.cmake -B build/package >/dev/null
  tests/install/deb-install-tests.sh build/package/*.deb
fi
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs"
ctest --preset clang
# The web build: its unit tests under node, an hour of play against the
# native game above, and the page in headless Chromium (puppeteer-core from
# the npm registry, pinned by web/test/package-lock.json).
./scripts/web.sh --test
if [ -x build/release/idle-defence-bench ]; then
  echo "Benchmark smoke run:"
  build/release/idle-defence-bench --smoke
fi
