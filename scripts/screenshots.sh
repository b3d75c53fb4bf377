#!/usr/bin/env bash
# Draws the README's screenshots into docs/screenshots/ with the real game,
# on SDL's offscreen driver and software renderer (no display needed; the
# same pixels every time): at 360 x 740, 540 x 960 and 1920 x 1080, the
# start, each panel, a boss wave, a lost wave, the statistics, the settings
# changed and the stat shop buying MAX; then the boss wave at 540 x 960 by
# each renderer (software, opengl, opengles2: Mesa gives OpenGL and OpenGL
# ES without a display), each checked against the software renderer's.
#
# scripts/screenshots.sh RENDERER draws the whole set with that renderer
# instead, into build/screenshots/RENDERER/, and checks every picture
# against the one in docs/screenshots/: it fails where the renderer draws
# beyond what its filtering explains.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target idle-defence >/dev/null
renderer=${1:-software}
docs=docs/screenshots
out=$docs
[ "$renderer" = software ] || out=build/screenshots/$renderer
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=$renderer SDL_AUDIODRIVER=dummy
export MESA_SHADER_CACHE_DISABLE=true XDG_RUNTIME_DIR="$work"
game=build/release/idle-defence
fixtures=tests/fixtures/window
check=tests/window/check_screenshot.py
failed=0

shot() {  # shot NAME SIZE SAVE_FIXTURE_OR_- ACTIONS FLAGS...: ACTIONS one a line, "|" between them
  local name=$1 size=$2 save=$3 actions=$4
  shift 4
  rm -rf "$work/data"
  if [ "$save" != - ]; then cp -r "$save" "$work/data"; fi
  printf '%s\n' "$actions" | tr '|' '\n' >"$work/actions"
  "$game" --data-dir "$work/data" --window-size "$size" --screenshot "$out/$size-$name.png" \
    --actions "$work/actions" --log "$work/log" "$@" >/dev/null
  grep -qF "Drawn by the '$SDL_RENDER_DRIVER' renderer" "$work/log" ||
    { echo "$out/$size-$name.png: not drawn by the '$SDL_RENDER_DRIVER' renderer"; failed=1; }
  if [ "$out" != "$docs" ] && ! python3 "$check" "$out/$size-$name.png" "like:$docs/$size-$name.png"; then
    failed=1
  else
    echo "$out/$size-$name.png"
  fi
}

# Taps as a player's finger; a saved game's offline reward is closed first.
ok='0.2 tap UI/OfflineReward/Close'
# A lost wave: the boss wave of the fixture, with nothing bought, a few
# frames after it is lost; the frame comes from a headless run of the same flags.
lost_flags=(--now 2026-06-01T12:00:00Z --dt 0.05 --speed 2 --seed 3)
rm -rf "$work/find" && cp -r "$fixtures/boss-wave" "$work/find"
printf '%s\n' "$ok" >"$work/find.actions"
"$game" --headless --data-dir "$work/find" "${lost_flags[@]}" --seconds 120 --actions "$work/find.actions" \
  --trace "$work/trace" >/dev/null
lost=$(grep -m1 '"event":"wave-lost"' "$work/trace" | sed 's/.*"frame":\([0-9]*\).*/\1/')
for size in 360x740 540x960 1920x1080; do
  shot start "$size" - '' --now 2026-06-01T12:00:00Z --frames 1500 --seed 2
  shot stat-panel "$size" "$fixtures/shop" "$ok|0.5 tap UI/StatShopButton" --now 2026-06-01T12:00:00Z --frames 120 --seed 2
  shot perk-panel "$size" "$fixtures/shop" "$ok|0.5 tap UI/PerkShopButton" --now 2026-06-01T12:00:00Z --frames 120 --seed 2
  # The settings over the open stat shop (beside it in a landscape window).
  shot settings "$size" "$fixtures/shop" "$ok|0.5 tap UI/StatShopButton|0.7 tap UI/SettingButton" \
    --now 2026-06-01T12:00:00Z --frames 120 --seed 2
  # Ninety minutes after the last save.
  shot offline-reward "$size" "$fixtures/shop" '' --now 2026-06-01T13:30:00Z --frames 60 --seed 2
  shot boss-wave "$size" "$fixtures/boss-wave" "$ok" --now 2026-06-01T12:00:00Z --frames 400 --dt 0.05 --speed 2 --seed 3
  shot lost-wave "$size" "$fixtures/boss-wave" "$ok" "${lost_flags[@]}" --frames $((lost + 10))
  # Fifty minutes of play, two hours away: the statistics with their charts,
  # and the settings with some of them changed.
  shot statistics "$size" "$fixtures/played" "$ok|0.5 tap UI/StatisticsButton" --now 2026-06-01T12:40:00Z \
    --frames 120 --seed 2
  shot settings-changed "$size" "$fixtures/played" \
    "$ok|0.3 setting MusicVolume 40|0.3 setting Notation scientific|0.3 setting ColourBlindPalette on|0.5 tap UI/SettingButton" \
    --now 2026-06-01T12:40:00Z --frames 120 --seed 2
  shot buy-max "$size" "$fixtures/played" "$ok|0.3 buy-mode max|0.5 tap UI/StatShopButton" --now 2026-06-01T12:40:00Z \
    --frames 120 --seed 2
done

# The same boss wave by each renderer, side by side in the README.
if [ "$renderer" = software ]; then
  for r in software opengl opengles2; do
    SDL_RENDER_DRIVER=$r shot "renderer-$r" 540x960 "$fixtures/boss-wave" "$ok" --now 2026-06-01T12:00:00Z \
      --frames 400 --dt 0.05 --speed 2 --seed 3
    python3 "$check" "$out/540x960-renderer-$r.png" "like:$out/540x960-boss-wave.png" >/dev/null ||
      { echo "$out/540x960-renderer-$r.png: not the software renderer's picture"; failed=1; }
  done
fi
exit $failed
