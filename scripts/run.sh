#!/usr/bin/env bash
# Builds the game and runs it in a window (headless where there is no
# display). Extra arguments go to the game, e.g. --seed 7 or --headless.
# Only what playing needs is installed and built: no tests or benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)"
exec build/play/idle-defence "$@"
