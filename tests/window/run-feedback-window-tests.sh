#!/usr/bin/env bash
# The display's feedback in the real window: a lost wave shows its banner,
# drawn under SDL's offscreen driver and in an X window on a virtual
# display, checked by its pixels and by the state report; a bad mix file is
# refused naming its field.
# Usage: run-feedback-window-tests.sh GAME CONTENT_DIR
set -u
game=$1
content=$2
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../fixtures/window"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
  if python3 "$here/check_feedback.py" "$@" >"$work/check" 2>&1; then ok; else fail "$name" "$work/check"; fi
}
state_has() {  # state_has NAME STATE PYTHON-EXPRESSION-ON-s
  if python3 -c "import json,sys; s=json.load(open(sys.argv[1])); sys.exit(0 if ($3) else 1)" "$2" 2>"$work/check"; then
    ok
  else
    fail "$1" "$2"
  fi
}
boss_save() {  # a save at the start of wave 10, the first boss wave, with nothing bought: it is lost
  rm -rf "$1"
  cp -r "$fixtures/boss-wave" "$1"
}

run=(--content "$content" --dt 0.05 --speed 2 --seed 3)
# Close the offline reward at once, as a player would.
printf '0 tap UI/OfflineReward/Close\n' >"$work/close.actions"

# Where the wave is lost, from the trace of a headless run of the same flags.
boss_save "$work/find"
"$game" --headless "${run[@]}" --seconds 120 --data-dir "$work/find" --trace "$work/trace" >/dev/null 2>"$work/err"
lost=$(grep -m1 '"event":"wave-lost"' "$work/trace" | sed 's/.*"frame":\([0-9]*\).*/\1/')
if [ -z "$lost" ]; then
  fail "the boss wave is not lost within two minutes" "$work/err"
  echo "feedback window tests: $passed passed, $failed failed"
  exit 1
fi
ok
before=$((lost - 2))
after=$((lost + 10))  # half a second of the banner's life

soft=(env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy)
for case in before after; do
  frames=${!case}
  boss_save "$work/off-$case"
  if "${soft[@]}" "$game" "${run[@]}" --frames "$frames" --data-dir "$work/off-$case" --actions "$work/close.actions" \
      --screenshot "$work/off-$case.png" --state "$work/off-$case.json" >/dev/null 2>"$work/err"; then
    ok
  else
    fail "offscreen run to frame $frames exited $?" "$work/err"
  fi
done
pixels "no banner before the wave is lost" "$work/off-before.png" no-lost-banner
pixels "a lost wave shows its banner" "$work/off-after.png" lost-banner
state_has "the state reports the banner, why the wave was lost and the wave it falls back to" "$work/off-after.json" \
  's["Interface"]["Labels"].get("UI/Feedback/LostBanner/Title") == "WAVE LOST" and s["Interface"]["Labels"].get("UI/Feedback/LostBanner/Reason") == "50 ENEMIES REACHED THE LINE" and s["Interface"]["Labels"].get("UI/Feedback/LostBanner/Detail") == "Back to WAVE 9" and s["CurrentWave"] == 9'
state_has "no banner in the state before" "$work/off-before.json" \
  '"UI/Feedback/LostBanner/Title" not in s["Interface"]["Labels"]'

# The same in an X window on a virtual display, at the window's own size.
if command -v Xvfb >/dev/null; then
  boss_save "$work/x11"
  if "$here/own-display.sh" env SDL_AUDIODRIVER=dummy \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      "$game" "${run[@]}" --frames "$after" --data-dir "$work/x11" --actions "$work/close.actions" \
      --screenshot "$work/x11.png" --log "$work/x11.log" >/dev/null 2>"$work/err"; then
    ok
    pixels "X11: a lost wave shows its banner" "$work/x11.png" lost-banner
    grep -q '^Play WaveLost$' "$work/x11.log" && ok || fail "X11: the lost wave's sound was not asked for" "$work/x11.log"
  else
    fail "X11 run exited $?" "$work/err"
  fi
else
  echo "note: Xvfb is missing; the X11 window is not checked"
fi

# A bad mix file stops the window before it opens, naming the file and field.
cp -r "$content" "$work/content"
printf '{"musicVolume": 2}\n' >"$work/content/mix.json"
"${soft[@]}" "$game" --content "$work/content" --frames 1 --data-dir "$work/bad" >/dev/null 2>"$work/err"
[ $? -eq 2 ] && ok || fail "a bad mix.json is refused" "$work/err"
grep -qF "mix.json: musicVolume: must be a number from 0 to 1" "$work/err" && ok || fail "a bad mix.json names its field" "$work/err"

echo "feedback window tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
