#!/usr/bin/env bash
# Builds the game and runs it in a window (headless where there is no
# display). Extra arguments go to the game, e.g. --seed 7 or --headless.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target idle-defence idle-defence-data
exec build/release/idle-defence "$@"
