#!/usr/bin/env bash
# The game in a real window, end to end: a boss wave drawn under a virtual X
# display and under SDL's offscreen driver, checked by its pixels; the
# fallback to headless without a display; where saves go; the bench flag.
# (run-x-input-tests.sh plays the window through X input.)
# Usage: run-window-tests.sh GAME CONTENT_DIR
set -u
game=$1
content=$2
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../fixtures/window"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Nothing of the user's: no shader cache, no sound server, no home folder.
export MESA_SHADER_CACHE_DISABLE=true
export XDG_RUNTIME_DIR="$work/runtime"
export HOME="$work/home"
export XDG_DATA_HOME="$work/data-home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"

. "$here/../cli/checks.sh"
pixels() {  # pixels NAME PNG CHECK...
  local name=$1
  shift
  if python3 "$here/check_screenshot.py" "$@" >"$work/check" 2>&1; then ok; else fail "$name" "$work/check"; fi
}
boss_save() {  # a data folder whose save is at the start of wave 10, the first boss wave
  rm -rf "$1"
  cp -r "$fixtures/boss-wave" "$1"
}

# 40 game seconds of wave 10 in fast mode, in long frames: the boss has walked into view.
boss_run=(--content "$content" --frames 400 --dt 0.05 --speed 2 --seed 3)

# --- SDL's offscreen driver with the software renderer: exact pixels ---
soft=(env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy)
boss_save "$work/off1"
if "${soft[@]}" "$game" "${boss_run[@]}" --data-dir "$work/off1" --screenshot "$work/off1.png" \
    >"$work/out" 2>"$work/err"; then
  ok
  pixels "offscreen boss wave" "$work/off1.png" drawn hud enemies boss boss-bar
  expect_in "offscreen run summary" "$work/out" "wave 10"
  # Closing the game saved it where --data-dir said.
  expect_in "offscreen save" "$work/off1/saves/saveData.json" '"WaveNum":9'
else
  fail "offscreen run exited $?" "$work/err"
fi
boss_save "$work/off2"
"${soft[@]}" "$game" "${boss_run[@]}" --data-dir "$work/off2" --screenshot "$work/off2.png" >/dev/null 2>&1
pixels "offscreen runs draw the same pixels" "$work/off2.png" "same:$work/off1.png"

# --- each panel opened by a tap on its button, where it belongs on the screen ---
panel_shot() {  # panel_shot NAME BUTTON CHECK...  (BUTTON -: no tap)
  local name=$1 button=$2
  shift 2
  if [ "$button" = - ]; then : >"$work/$name.actions"; else printf '0.5 tap %s\n' "$button" >"$work/$name.actions"; fi
  rm -rf "$work/$name"
  if "${soft[@]}" "$game" --content "$content" --frames 120 --seed 2 --data-dir "$work/$name" \
      --actions "$work/$name.actions" --screenshot "$work/$name.png" >/dev/null 2>"$work/err"; then
    pixels "$name" "$work/$name.png" drawn "$@"
  else
    fail "$name run exited $?" "$work/err"
  fi
}
panel_shot start - hud no-panel
panel_shot stat-panel UI/StatShopButton stat-panel
panel_shot perk-panel UI/PerkShopButton perk-panel
panel_shot settings UI/SettingButton hud settings chosen:Suffix
panel_shot statistics UI/StatisticsButton hud

# --- saves that fail are shown while they fail: a saves folder that is a link to itself ---
mkdir -p "$work/noSave"
ln -s saves "$work/noSave/saves"
"${soft[@]}" "$game" --content "$content" --frames 60 --data-dir "$work/noSave" --screenshot "$work/nosave.png" \
  >/dev/null 2>"$work/err"
[ $? -eq 1 ] && ok || fail "a window run that could not save exits 1" "$work/err"
expect_in "the failure said on stderr" "$work/err" "cannot be saved"
pixels "the failure shown in the window" "$work/nosave.png" drawn hud save-banner
pixels "no banner while saves work" "$work/start.png" no-banner

# --- a second game on a folder in use: the window says so, and it ends ---
mkdir -p "$work/held"
python3 - "$work/held/game.lock" "${soft[@]}" "$game" --content "$content" --frames 1 --data-dir "$work/held" \
  --screenshot "$work/inuse.png" >"$work/holder" 2>"$work/err" <<'PY'
import fcntl, os, subprocess, sys
fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o600)
fcntl.flock(fd, fcntl.LOCK_EX)
os.write(fd, b"%d\n" % os.getpid())
print(os.getpid())
sys.stdout.flush()
sys.exit(subprocess.run(sys.argv[2:]).returncode)
PY
[ $? -eq 2 ] && ok || fail "a game on a folder in use exits 2" "$work/err"
expect_in "the holder named" "$work/err" "is in use by process $(cat "$work/holder")"
pixels "the window says the folder is in use" "$work/inuse.png" in-use
[ ! -e "$work/held/saves" ] && ok || fail "the refused game touched the saves"

# --- a free run (real time, until stopped): SIGTERM ends it like closing the
# window: it saves, and leaves the screenshot of where it was ---
boss_save "$work/free"
"${soft[@]}" "$game" --content "$content" --data-dir "$work/free" --screenshot "$work/free.png" --log "$work/free.log" \
  >"$work/out" 2>"$work/err" &
pid=$!
# A second and a half from its first frame, however long a loaded machine
# takes to start it.
for _ in $(seq 1 300); do grep -qF "Drawn by the '" "$work/free.log" 2>/dev/null && break; sleep 0.1; done
sleep 1.5
kill -TERM "$pid"
if wait "$pid"; then
  ok
  pixels "a stopped free run leaves its screenshot" "$work/free.png" drawn hud
  expect_in "a stopped free run saves" "$work/free/saves/saveData.json" '"WaveNum":9'
  # Real time went by: about a second and a half of the game, not none.
  grep -Eq "game time (0\.[5-9]|[1-4]\.[0-9]) s" "$work/out" && ok || fail "a free run goes by the real clock" "$work/out"
else
  fail "a stopped free run exited $?" "$work/err"
fi

# --- a real X window on a virtual display ---
if command -v Xvfb >/dev/null; then
  boss_save "$work/x11"
  # Its GL driver and SDL's session-bus connection keep memory to the end of
  # the process (from libraries unloaded by then, which no suppression can
  # name): under the leak checker of a sanitizer build this run does not ask.
  # With the sound left to SDL's choice: whatever the sound libraries say
  # while they look for a device goes to the log, not to the terminal.
  if "$here/own-display.sh" env -u SDL_AUDIODRIVER -u SDL_RENDER_DRIVER \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      "$game" "${boss_run[@]}" --data-dir "$work/x11" --screenshot "$work/x11.png" --log "$work/x11.log" \
      >"$work/out" 2>"$work/err"; then
    ok
    pixels "X11 boss wave" "$work/x11.png" drawn hud enemies boss
    [ ! -s "$work/err" ] && ok || fail "X11 run: the libraries' noise reached stderr" "$work/err"
    expect_in "X11 run: the video driver is logged" "$work/x11.log" "Video through the 'x11' driver"
    expect_in "X11 run: the renderer is logged" "$work/x11.log" "Drawn by the '"
  else
    fail "X11 run exited $?" "$work/err"
  fi
  # Each renderer SDL has here draws the boss wave as the software renderer
  # does, up to what its filtering explains. Told that OpenGL is a graphics
  # card's, the game's own choice is SDL's OpenGL renderer, and it draws the
  # same. A renderer this system lacks leaves the choice to SDL, which makes
  # the window anew for OpenGL: the game plays on in the new one.
  for r in software opengl opengles2 graphics-card direct3d; do
    boss_save "$work/x11-$r"
    if [ "$r" = graphics-card ]; then
      pick=(IDLE_DEFENCE_GL_RENDERER="Test Graphics Card") want=opengl
    elif [ "$r" = direct3d ]; then
      pick=(SDL_RENDER_DRIVER=$r) want=opengl
    else
      pick=(SDL_RENDER_DRIVER=$r) want=$r
    fi
    if "$here/own-display.sh" env -u SDL_RENDER_DRIVER -u IDLE_DEFENCE_GL_RENDERER \
        SDL_AUDIODRIVER=dummy "${pick[@]}" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "$game" "${boss_run[@]}" --data-dir "$work/x11-$r" --screenshot "$work/x11-$r.png" --log "$work/x11-$r.log" \
        >"$work/out" 2>"$work/err"; then
      ok
      expect_in "X11 $r: drawn by the '$want' renderer" "$work/x11-$r.log" "Drawn by the '$want' renderer"
      expect_in "X11 $r: every frame of the run" "$work/out" "game time 40.0 s"
      [ "$r" = direct3d ] &&
        expect_in "X11 $r: said not to start" "$work/x11-$r.log" "The 'direct3d' renderer asked for does not start here"
      [ "$r" = software ] ||
        pixels "X11 $r: the boss wave as the software renderer draws it" "$work/x11-$r.png" "like:$work/x11-software.png"
    else
      fail "X11 $r run exited $?" "$work/err"
    fi
  done
  # and the comparison tells another picture from a renderer's own.
  if python3 "$here/check_screenshot.py" "$work/start.png" "like:$work/x11-software.png" >/dev/null; then
    fail "the first wave passes for the boss wave"
  else
    ok
  fi
  # Xvfb's OpenGL is Mesa's software rasteriser: the window's bench draws
  # with SDL's software renderer, as the game does, unless told otherwise.
  if "$here/own-display.sh" env -u SDL_RENDER_DRIVER SDL_AUDIODRIVER=dummy \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      "$game" --content "$content" --data-dir "$work/xbench" --bench-frames 3 >"$work/out" 2>"$work/err"; then
    ok
    expect_in "X11 bench: the software renderer" "$work/out" "renderer software (the game's choice): 3 frames"
    # and then each other renderer, side by side.
    expect_in "X11 bench: then OpenGL" "$work/out" "renderer opengl: 3 frames"
    expect_in "X11 bench: then OpenGL ES 2" "$work/out" "renderer opengles2: 3 frames"
  else
    fail "X11 bench exited $?" "$work/err"
  fi
else
  echo "note: Xvfb is missing; the X11 window is not checked"
fi

# --- no display at all: one line, then the headless game ---
if env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$game" --content "$content" --frames 60 \
    --data-dir "$work/nodisplay" >"$work/out" 2>"$work/err"; then
  ok
  expect_in "no display said" "$work/err" "no display"
  [ "$(grep -c . "$work/err")" -eq 1 ] && ok || fail "no display: more than one line on stderr" "$work/err"
  expect_in "no display runs headless" "$work/out" "game time 1.0 s"
else
  fail "no display: exited $?" "$work/err"
fi
# Nor when SDL would pick its invisible offscreen driver by itself.
if env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "$game" --content "$content" --frames 60 \
    --data-dir "$work/nodisplay2" >"$work/out" 2>"$work/err"; then
  ok
  expect_in "no display without SDL_VIDEODRIVER said" "$work/err" "no display"
  [ "$(grep -c . "$work/err")" -eq 1 ] && ok || fail "no display without SDL_VIDEODRIVER: not one line" "$work/err"
  expect_in "no display without SDL_VIDEODRIVER runs headless" "$work/out" "game time 1.0 s"
else
  fail "no display without SDL_VIDEODRIVER: exited $?" "$work/err"
fi
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$game" --content "$content" --frames 1 \
  --data-dir "$work/nodisplay" --screenshot "$work/none.png" >/dev/null 2>"$work/err"
[ $? -eq 2 ] && ok || fail "a screenshot without a display is refused" "$work/err"

# --- saves go to the platform's data folder without --data-dir ---
"${soft[@]}" "$game" --content "$content" --frames 30 >/dev/null 2>"$work/err"
[ -f "$XDG_DATA_HOME/idle-defence/saves/saveData.json" ] && ok || fail "no save in the platform's data folder" "$work/err"

# --- flags ---
"$game" --headless --content "$content" --frames 1 --screenshot "$work/h.png" >/dev/null 2>"$work/err"
[ $? -eq 2 ] && ok || fail "--screenshot with --headless is refused" "$work/err"
expect_in "--screenshot with --headless says why" "$work/err" "--screenshot needs the window"
"$game" --bench-frames 0 >/dev/null 2>"$work/err"
[ $? -eq 2 ] && ok || fail "--bench-frames 0 is refused" "$work/err"
for bad in "--pixel-density 0" "--pixel-density 5" "--pixel-density 1.5" \
           "--ui-scale 74" "--ui-scale 151" "--ui-scale 1.5" "--window-size 540" "--window-size 100x960" "--window-size 540x960x2"; do
  # shellcheck disable=SC2086
  "$game" $bad --frames 1 >/dev/null 2>"$work/err"
  [ $? -eq 2 ] && ok || fail "$bad is refused" "$work/err"
done
expect_in "a bad --window-size says why" "$work/err" "must be WIDTHxHEIGHT"
"$game" --headless --ui-scale 100 --frames 1 >/dev/null 2>"$work/err"
[ $? -eq 2 ] && ok || fail "--ui-scale with --headless is refused" "$work/err"
# The interface at 75 % in a 1280 x 720 window: its strips are shorter.
if "${soft[@]}" "$game" --content "$content" --data-dir "$work/small" --frames 30 --ui-scale 75 --window-size 1280x720 \
    --screenshot "$work/small.png" --log "$work/small.log" >/dev/null 2>"$work/err"; then
  ok
  expect_in "--ui-scale is taken" "$work/small.log" "The interface at 75 %"
  pixels "the strips at 75 %" "$work/small.png" drawn strip-heights:105,82.5
else
  fail "--ui-scale 75 exited $?" "$work/err"
fi
# A high-density screen: a 270 x 480 window drawn with twice its pixels a side.
if "${soft[@]}" "$game" --content "$content" --data-dir "$work/dense" --frames 30 --window-size 270x480 \
    --pixel-density 2 --screenshot "$work/dense.png" >/dev/null 2>"$work/err"; then
  ok
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' \
    "$work/dense.png")
  [ "$size" = 540x960 ] && ok || fail "--pixel-density 2 draws 540x960 pixels, not $size" "$work/err"
else
  fail "--pixel-density 2 exited $?" "$work/err"
fi
if "${soft[@]}" "$game" --content "$content" --data-dir "$work/bench" --bench-frames 3 >"$work/out" 2>"$work/err"; then
  ok
  expect_in "bench counts its enemies" "$work/out" "500 enemies"
  expect_in "bench prints its times" "$work/out" "p99"
  expect_in "bench prints the drawing's share" "$work/out" "drawing's share"
else
  fail "bench exited $?" "$work/err"
fi
if "${soft[@]}" "$game" --content "$content" --data-dir "$work/bench" --bench-frames 2 --bench-enemies 1200 \
    >"$work/out" 2>"$work/err"; then
  ok
  expect_in "--bench-enemies sets the crowd" "$work/out" "1200 enemies"
else
  fail "bench with --bench-enemies exited $?" "$work/err"
fi
for bad in "--bench-frames 3 --bench-enemies 0" "--bench-frames 3 --bench-enemies 10001" \
           "--bench-frames 3 --bench-enemies many" "--bench-enemies 100"; do
  # shellcheck disable=SC2086
  "$game" $bad >/dev/null 2>"$work/err"
  [ $? -eq 2 ] && ok || fail "$bad is refused" "$work/err"
done
expect_in "--bench-enemies alone says why" "$work/err" "--bench-enemies needs --bench-frames"

# --- the window's content is checked, naming file and field ---
cp -r "$content" "$work/content"
python3 - "$work/content/window.json" <<'PY'
import json, sys
j = json.load(open(sys.argv[1]))
j["artPixelsPerUnit"] = -1
json.dump(j, open(sys.argv[1], "w"))
PY
"${soft[@]}" "$game" --content "$work/content" --frames 1 --data-dir "$work/bad" >/dev/null 2>"$work/err"
[ $? -eq 2 ] && ok || fail "a bad window.json is refused" "$work/err"
expect_in "a bad window.json names its field" "$work/err" "window.json: field 'artPixelsPerUnit'"

echo "window tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
