#!/usr/bin/env bash
# Draws the README's screenshots into docs/screenshots/ with the real game,
# on SDL's offscreen driver and software renderer (no display needed; the
# same pixels every time).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target idle-defence >/dev/null
out=docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
export MESA_SHADER_CACHE_DISABLE=true XDG_RUNTIME_DIR="$work"
game=build/release/idle-defence

shot() {  # shot NAME SAVE_FIXTURE_OR_- FLAGS...
  local name=$1 save=$2
  shift 2
  rm -rf "$work/data"
  if [ "$save" != - ]; then cp -r "$save" "$work/data"; fi
  "$game" --data-dir "$work/data" --now 2026-01-01T12:00:00Z --screenshot "$out/$name.png" "$@" >/dev/null
  echo "$out/$name.png"
}

# A panel opened by a tap on its button, as a player's finger would.
tap() {  # tap BUTTON: an action file that taps BUTTON half a second in
  printf '0.5 tap %s\n' "$1" >"$work/$2.actions"
  echo "$work/$2.actions"
}

shot first-wave - --frames 1500 --seed 2
shot stat-panel - --frames 120 --seed 2 --actions "$(tap UI/StatShopButton stat)"
shot perk-panel - --frames 120 --seed 2 --actions "$(tap UI/PerkShopButton perk)"
shot settings - --frames 120 --seed 2 --actions "$(tap UI/SettingButton settings)"
shot boss-wave tests/fixtures/window/boss-wave --frames 400 --dt 0.05 --speed 2 --seed 3

# A lost wave (the boss wave of the fixture, with nothing bought) at three
# window sizes: the window's size is the content's, so each size draws from
# a copy of the content with its own window.json.
lost_shot() {  # lost_shot WIDTH HEIGHT
  local w=$1 h=$2 copy="$work/content-$1x$2"
  rm -rf "$copy"
  cp -r content "$copy"
  python3 - "$copy/window.json" "$w" "$h" <<'PY'
import json, sys
j = json.load(open(sys.argv[1]))
j["windowSize"] = [int(sys.argv[2]), int(sys.argv[3])]
json.dump(j, open(sys.argv[1], "w"), indent=2)
PY
  printf '0 tap UI/OfflineReward/Close\n' >"$work/close.actions"
  # The frame the wave is lost in, from a headless run of the same flags.
  rm -rf "$work/find" && cp -r tests/fixtures/window/boss-wave "$work/find"
  "$game" --headless --content "$copy" --dt 0.05 --speed 2 --seed 3 --seconds 120 --data-dir "$work/find" \
    --trace "$work/trace" >/dev/null
  local lost
  lost=$(grep -m1 '"event":"wave-lost"' "$work/trace" | sed 's/.*"frame":\([0-9]*\).*/\1/')
  shot "lost-wave-${w}x${h}" tests/fixtures/window/boss-wave --content "$copy" --frames $((lost + 10)) --dt 0.05 \
    --speed 2 --seed 3 --actions "$work/close.actions"
}
lost_shot 360 740
lost_shot 540 960
lost_shot 1920 1080
