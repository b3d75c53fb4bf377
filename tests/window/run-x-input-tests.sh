#!/usr/bin/env bash
# The game in a real X window on a virtual display, played through X input
# as a person would (xdotool: clicks, a held button, keys, a resize, and
# another client closing the window), checked by the state the game writes
# and by the window's pixels: what a press does is what is drawn.
# Usage: run-x-input-tests.sh GAME CONTENT_DIR [RENDERER]
# RENDERER is one of SDL's (software, opengl, opengles2): the whole suite is
# played with it. "graphics-card" plays it with the game's own choice, told
# that OpenGL here is a graphics card's (it is Mesa's llvmpipe): the choice
# a machine with one makes, which must be SDL's 'opengl'. Without it, the
# game's own choice here.
set -u
game=$1
content=$2
mode=${3:-}
renderer=$mode
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../fixtures/window"
work=$(mktemp -d)

for tool in Xvfb xdotool import python3; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done

export MESA_SHADER_CACHE_DISABLE=true
export XDG_RUNTIME_DIR="$work/runtime"
export HOME="$work/home"
export SDL_AUDIODRIVER=dummy
unset SDL_RENDER_DRIVER IDLE_DEFENCE_GL_RENDERER
if [ "$mode" = graphics-card ]; then
  export IDLE_DEFENCE_GL_RENDERER="Test Graphics Card (not a software rasteriser)"
  renderer=opengl
elif [ -n "$mode" ]; then
  export SDL_RENDER_DRIVER=$mode
fi
# The GL probe and SDL's session-bus connection keep memory to the end of the
# process, from libraries unloaded by then: the leak checker of a sanitizer
# build does not ask here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"

# The server picks a free display itself and says which once it takes
# connections: a number chosen here could be taken by another test's server
# starting at the same moment, which would then be shut down under us.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.err" &
xvfb=$!
gp=""
trap '[ -n "$gp" ] && kill $gp 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; sed 's/^/  | /' "$work/xvfb.err" | head; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")
for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

. "$here/../cli/checks.sh"
pixels() {  # pixels NAME PNG CHECK...
  local name=$1
  shift
  if python3 "$here/check_screenshot.py" "$@" >"$work/check" 2>&1; then ok; else fail "$name" "$work/check"; fi
}
state() {  # state NAME STATE_FILE PYTHON: asserts about the state `s` (and its Interface `ui`)
  if python3 - "$2" "$3" >"$work/why" 2>&1 <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
ui = s["Interface"]
exec(sys.argv[2])
PY
  then ok; else fail "$1" "$work/why"; fi
}

# --- playing: the game started in a window of W x H, driven by X input ---
win=""
W=540 H=960
start() {  # start NAME W H SAVE_DIR GAME-ARGS...
  local name=$1
  W=$2 H=$3
  rm -rf "$work/$name"
  cp -r "$4" "$work/$name"
  shift 4
  "$game" --content "$content" --data-dir "$work/$name" --state "$work/$name.json" --log "$work/$name.log" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" &
  gp=$!
  win=""
  for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --pid $gp 2>/dev/null | tail -n 1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  if [ -z "$win" ]; then
    if ! kill -0 $xvfb 2>/dev/null; then
      echo "  (the X server has gone)"
      sed 's/^/  | /' "$work/xvfb.err" | tail -5
    fi
    fail "$name: no window appeared" "$work/$name.err"
    return 1
  fi
  xdotool windowmove "$win" 0 0 windowsize "$win" "$W" "$H"
  sleep 1
}
# A logical point (y up, as the game lays out) in window pixels.
at() { python3 -c "import sys; W,H,x,y=map(float,sys.argv[1:]); k=min(W/540,H/960); print(round((W-540*k)/2+x*k), round((H-960*k)/2+(960-y)*k))" "$W" "$H" "$1" "$2"; }
click() { xdotool mousemove --window "$win" $(at "$1" "$2") click 1; sleep 0.4; }
hold() { xdotool mousemove --window "$win" $(at "$1" "$2") mousedown 1; sleep "$3"; xdotool mouseup 1; sleep 0.4; }
key() { xdotool key --window "$win" "$1"; sleep 0.4; }
resize() { W=$1 H=$2; xdotool windowsize "$win" "$W" "$H"; sleep 1; }
shot() { import -window "$win" "$work/$1.png"; }
finish() {  # finish NAME: ends the run as a stop would, and waits for it
  kill -TERM $gp 2>/dev/null
  if wait $gp; then ok; else fail "$1 exited $?" "$work/$1.err"; fi
  gp=""
}

mkdir -p "$work/rich/saves"
printf '%s' '{"SoundOn":true,"Coin":100000.0,"Gem":0,"WaveNum":0,"ClearedWave":0,"Stat":{"MaxHealthLevel":1,"AttackLevel":1,"RangeLevel":1,"FireDelayLevel":1,"CriticalChanceLevel":1,"CriticalDamageLevel":1,"PerkTypes":[]},"Types":[102,104,103],"Levels":[0,0,0]}' \
  >"$work/rich/saves/saveData.json"

# Portrait, 540 x 960: the stat shop opened by its key, one row bought by a
# click, the settings opened over the shop by their button, two clicks on the
# settings panel where buy buttons lie under it, the settings closed by their
# key, a buy button held, the fast button clicked with the shop open, then
# the perk shop by a click on its button.
if start portrait 540 960 "$work/rich"; then
  key s
  click 460 514              # the first row's (Attack) buy button
  click 500 876              # the settings button, in the top strip
  click 460 514              # the settings panel, over Attack's buy button
  click 460 426              # and over Range's
  key Escape                 # closes the settings
  hold 460 426 1.6           # Range: at once, after 1 s, then every 0.1 s
  click 270 55               # fast, the shop still open
  click 428 55               # the perk shop's button
  shot portrait-perks
  finish portrait
  state "portrait: a click on the settings over a buy button buys nothing" "$work/portrait.json" '
lv = s["StatLevels"]
assert lv["AttackLevel"] == 2, lv
assert lv["RangeLevel"] >= 5, lv
assert ui["Panels"] == ["UI/PerkPanel"], ui["Panels"]
assert ui["Labels"]["UI/FastButton/Caption"] == "X2", ui["Labels"]
assert ui["Camera"] == [0.0, -6.0, -10.0], ui["Camera"]'
  expect_in "portrait: the settings panel took the clicks" "$work/portrait.log" "Key Escape: pressed UI/Settings/Close"
  [ -n "$renderer" ] && expect_in "portrait: drawn by the renderer asked for" "$work/portrait.log" "Drawn by the '$renderer' renderer"
  pixels "portrait: each locked perk row shows its own perk's icon" "$work/portrait-perks.png" drawn hud locked-icons
fi

# Landscape, 1280 x 720: the shops open beside the battlefield (the camera
# stays), so the settings cover no buy button; then the window is made
# portrait, where the settings panel lies over the shop again.
if start landscape 1280 720 "$work/rich"; then
  click -471.33 55           # the stat shop's button, bottom left of the window
  click -101.67 621          # Attack's buy button, left of the battlefield
  click 1083.33 876          # the settings button, top right of the window
  click -101.67 621          # Attack again: nothing covers it
  click 980 560              # the settings panel's own back
  shot landscape
  resize 540 960
  click 460 426              # Range's buy button, under the settings now
  finish landscape
  state "landscape: panels beside the battlefield, then over it" "$work/landscape.json" '
lv = s["StatLevels"]
assert lv["AttackLevel"] == 3 and lv["RangeLevel"] == 1, lv
assert ui["Panels"] == ["UI/StatPanel", "UI/Settings"], ui["Panels"]
assert ui["Camera"] == [0.0, -6.0, -10.0], ui["Camera"]'
  pixels "landscape: the shop and the settings beside the battlefield" "$work/landscape.png" drawn beside
fi

# A crowded boss wave in fast mode with the stat shop open: the HUD strips
# keep their own pixels over whatever walks under them, and the boss's bar
# is in the HUD.
if start boss 540 960 "$fixtures/boss-wave" --speed 2; then
  key Escape                 # the offline reward's OK
  sleep 10
  key s
  sleep 1
  shot boss
  finish boss
  pixels "boss wave: the strips hold their own pixels; the boss bar shows" "$work/boss.png" drawn hud strips boss-bar
  state "boss wave: a crowd, the shop open, the boss bar shown" "$work/boss.json" '
assert s["LiveEnemies"] >= 20, s["LiveEnemies"]
assert ui["Panels"] == ["UI/StatPanel"], ui["Panels"]
assert ui["Labels"].get("UI/BossBar/Bar/Name") == "BOSS", sorted(ui["Labels"])'
  # The crowd's shots crowd the mix: what it leaves unheard is told, by clip.
  expect_in "boss wave: the mixer tells the plays it dropped" "$work/boss.log" "dropped at the mix's caps: sfx/"
fi

# The statistics and the settings of a played game, by key and by finger:
# T opens the statistics (its charts drawn), a click on the settings button
# opens the settings over them, the music slider is dragged from full to
# 40 %, three switches and the notation are clicked, the reset's question is
# asked and turned down; then the window goes landscape (both panels beside
# the battlefield), Escape closes the settings, and the window goes small.
drag() { xdotool mousemove --window "$win" $(at "$1" "$2") mousedown 1; sleep 0.3
         xdotool mousemove --window "$win" $(at "$3" "$4"); sleep 0.3
         xdotool mousemove --window "$win" $(at "$5" "$6"); sleep 0.3; xdotool mouseup 1; sleep 0.4; }
if start panels 540 960 "$fixtures/played" --now 2026-06-01T12:40:00Z; then
  key Escape                 # the offline reward's OK
  key t
  shot panels-statistics
  click 500 876              # the settings button
  drag 440 665 380 665 320 665   # the music knob, from 100 % to 40 %
  click 288 441              # colour-blind colours
  click 288 329              # show frame rate
  click 373 553              # numbers: 1.50e4
  shot panels-settings
  click 440 265              # reset all: the question
  shot panels-confirm
  click 375 375              # keep it
  resize 1920 1080
  shot panels-landscape-settings
  key Escape
  shot panels-landscape-statistics
  resize 360 740
  shot panels-small-statistics
  key Escape                 # the statistics close
  click 500 951              # the settings button, in the top strip of a taller stage
  shot panels-small-settings
  finish panels
  pixels "panels: the statistics with their charts, by key T" "$work/panels-statistics.png" drawn hud statistics
  pixels "panels: the settings as clicked, the slider dragged" "$work/panels-settings.png" drawn settings \
    music-at:40 toggle-on:ColourBlind toggle-on:ShowFps chosen:Scientific
  pixels "panels: the reset asks first" "$work/panels-confirm.png" drawn confirm
  pixels "panels: landscape, the settings beside the battlefield" "$work/panels-landscape-settings.png" drawn settings
  # Beside the battlefield the panels leave the frame rate's corner free.
  pixels "panels: landscape, the statistics beside it" "$work/panels-landscape-statistics.png" drawn statistics fps
  pixels "panels: 360 x 740, the statistics" "$work/panels-small-statistics.png" drawn hud statistics
  pixels "panels: 360 x 740, the settings" "$work/panels-small-settings.png" drawn settings music-at:40
  state "panels: the settings as set, nothing reset" "$work/panels.json" '
st = s["Settings"]
assert st["MusicVolume"] == 40 and st["Notation"] == "scientific", st
assert st["ColourBlindPalette"] and st["ShowFps"] and not st["ReducedEffects"], st
assert s["WaveNum"] == 27, s["WaveNum"]
assert ui["Panels"] == ["UI/Settings"], ui["Panels"]
assert abs(ui["Sliders"]["UI/Settings/Music"] - 0.4) < 1e-6, ui["Sliders"]
assert ui["Labels"]["UI/Fps/Text"].endswith(" FPS"), ui["Labels"].get("UI/Fps/Text")'
  expect_in "panels: the drag was said once, on letting go" "$work/panels.log" "Setting MusicVolume = 40"
  if [ "$(grep -c 'Setting MusicVolume' "$work/panels.log")" -eq 1 ]; then ok; else fail "panels: one music line" "$work/panels.log"; fi
fi

# Another client closes the window: the game quits the normal way by itself.
if start closed 540 960 "$work/rich" --trace "$work/closed.trace"; then
  click 112 55
  click 460 514
  xdotool windowclose "$win"
  for _ in $(seq 1 100); do kill -0 $gp 2>/dev/null || break; sleep 0.1; done
  if kill -0 $gp 2>/dev/null; then
    fail "closed from outside: the game did not end"
    finish closed
  else
    if wait $gp; then ok; else fail "closed from outside: exited $?" "$work/closed.err"; fi
    gp=""
    expect_in "closed from outside: the summary line" "$work/closed.out" "game time"
    if grep -q "X Error" "$work/closed.out" "$work/closed.err"; then fail "closed from outside: an X error was printed" "$work/closed.err"; else ok; fi
    expect_in "closed from outside: the log says so" "$work/closed.log" "Quitting: the window was destroyed by another program"
    expect_in "closed from outside: saved" "$work/closed/saves/saveData.json" '"AttackLevel":2'
    state "closed from outside: the state is written" "$work/closed.json" 'assert s["StatLevels"]["AttackLevel"] == 2'
    if python3 -c "import json,sys; l=[json.loads(x) for x in open(sys.argv[1])]; assert l[-1]['event'] == 'save-written', l[-1]" \
        "$work/closed.trace" 2>"$work/why"; then ok; else fail "closed from outside: the trace's last block" "$work/why"; fi
  fi
fi

# The window manager's close (its close button): the game quits, says why,
# and saves on the way out.
if start wm-closed 540 960 "$work/rich"; then
  click 112 55
  click 460 514
  python3 "$here/wm_close.py" "$win"
  for _ in $(seq 1 100); do kill -0 $gp 2>/dev/null || break; sleep 0.1; done
  if kill -0 $gp 2>/dev/null; then
    fail "closed by the window manager: the game did not end"
    finish wm-closed
  else
    if wait $gp; then ok; else fail "closed by the window manager: exited $?" "$work/wm-closed.err"; fi
    gp=""
    expect_in "closed by the window manager: the log says so" "$work/wm-closed.log" "Quitting: the window was closed"
    expect_in "closed by the window manager: saved" "$work/wm-closed/saves/saveData.json" '"AttackLevel":2'
  fi
fi

# The bench's window destroyed by another client: it stops, says after how
# many frames and why, does not pass for a finished bench, and still saves.
# A dense drawable (one more texture between the frame and the window) made
# the OpenGL renderers crash here more often than not.
for density in 1 2; do
  if start bench-$density 540 960 "$work/rich" --bench-frames 1000000 --pixel-density $density; then
    sleep 1
    xdotool windowclose "$win"
    for _ in $(seq 1 100); do kill -0 $gp 2>/dev/null || break; sleep 0.1; done
    wait $gp
    rc=$?
    gp=""
    [ $rc -eq 3 ] && ok || fail "density $density: a bench cut short exits 3, not $rc" "$work/bench-$density.err"
    expect_in "density $density: a bench cut short says why" "$work/bench-$density.err" \
      "of 1000000 frames; the window quit: the window was destroyed by another program"
    expect_in "density $density: a bench cut short saves on the way out" "$work/bench-$density.log" \
      "Save Success: $work/bench-$density/saves/saveData.json"
    expect_in "density $density: a bench cut short ends with its summary" "$work/bench-$density.out" "game time"
  fi
done

echo "X input tests${mode:+ ($mode)}: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
