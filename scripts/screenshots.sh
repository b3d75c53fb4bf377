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
