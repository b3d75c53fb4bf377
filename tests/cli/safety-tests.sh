#!/usr/bin/env bash
# End-to-end checks that nothing is lost whatever the player or the machine
# does: one game per data folder, stop signals that save, saves that fail
# told with a non-zero exit, special files as saves and actions, links in the
# data folder, outputs that would overwrite inputs, content the game and the
# data tool refuse alike, and a flood of enemies held to its bound.
# Usage: safety-tests.sh GAME DATA_TOOL CONTENT_DIR
set -u
game=$1
tool=$2
content=$3
work=$(mktemp -d)
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/checks.sh"

wait_for() {  # wait_for FILE TEXT: until the game has started
  for _ in $(seq 400); do grep -qF -- "$2" "$1" 2>/dev/null && return 0; sleep 0.05; done
  return 1
}
run=(--headless --content "$content")

# --- refused at start, naming the flag, with nothing run first ---
mkfifo "$work/pipe"
printf '1 tap UI/NoSuchButton\n' >"$work/nobutton.actions"
python3 -c 'print("1 " + "x" * 10_000_000)' >"$work/huge.actions"
printf '1 quit\n' >"$work/quit.actions"
while IFS='|' read -r name flag args; do
  eval "set -- $args"
  rm -rf "$work/fresh"
  check "refused: $name" 2 timeout 30 "$game" "${run[@]}" --data-dir "$work/fresh" "$@"
  expect_in "refused: $name names $flag" "$work/err" "$flag"
  verdict "refused: $name: nothing ran first" test ! -e "$work/fresh"
done <<'CASES'
seconds in hexadecimal|--seconds|--seconds 0x10
state into a full device|No space left on device|--state /dev/full
state into a pipe no one reads|--state|--state "$work/pipe"
actions from a pipe|not a regular file|--actions "$work/pipe"
actions from endless zeros|not a regular file|--actions /dev/zero
a button the scene lacks|nobutton.actions:1: there is no button UI/NoSuchButton|--actions "$work/nobutton.actions"
the log over the actions|is the --actions file|--actions "$work/quit.actions" --log "$work/quit.actions"
the state in the content folder|lies in the content folder|--state "$content/scene.json"
the log and the trace in one file|--log and --trace name the same file|--log "$work/one.txt" --trace "$work/one.txt"
a data folder given twice|--data-dir is given more than once|--data-dir "$work/other"
a screenshot given twice|--screenshot is given more than once|--screenshot "$work/a.png" --screenshot "$work/b.png"
CASES
verdict "a huge action line is quoted short" test "$(timeout 30 "$game" "${run[@]}" --data-dir "$work/fresh" \
  --actions "$work/huge.actions" 2>&1 >/dev/null | wc -c)" -lt 1000
verdict "the pipe is still a pipe" test -p "$work/pipe"
# The window's picture is checked before any window opens.
for case in "/missing/x.png|No such file or directory" "$work|Is a directory" "/dev/full|No space left on device"; do
  check "refused: --screenshot ${case%%|*}" 2 env -u DISPLAY -u WAYLAND_DISPLAY "$game" --content "$content" \
    --frames 1 --data-dir "$work/fresh" --screenshot "${case%%|*}"
  expect_in "refused: --screenshot ${case%%|*} says why" "$work/err" "${case#*|}"
done
# Outputs are never the saves.
check "a first run" 0 "$game" "${run[@]}" --frames 10 --data-dir "$work/data1"
for out in --state --log --trace; do
  cp "$work/data1/saves/saveData.json" "$work/save-before"
  check "refused: $out over the save" 2 "$game" "${run[@]}" --frames 10 --data-dir "$work/data1" \
    $out "$work/data1/saves/saveData.json"
  expect_in "refused: $out over the save says so" "$work/err" "one of the game's own files"
  verdict "refused: $out over the save: the save is whole" cmp -s "$work/save-before" "$work/data1/saves/saveData.json"
done
# An export never replaces what the game reads (a copy of the content, so
# that a failure here cannot spoil the shipped one).
rm -rf "$work/cx" && cp -r "$content" "$work/cx"
for target in "$work/cx/tables/waves.json" "$work/cx/new.json"; do
  check "refused: --export into the content folder ($(basename "$target"))" 2 "$game" --content "$work/cx" \
    --data-dir "$work/data1" --export "$target"
  expect_in "refused: --export into the content folder says so" "$work/err" "lies in the content folder"
done
verdict "refused: --export into the content folder: the content is whole" diff -r "$content" "$work/cx"

# An output no one reads any more costs the summary line, never the exit code.
mkdir -p "$work/piped-unsaved" && ln -s saves "$work/piped-unsaved/saves"
for want in 0 1; do  # 1: a run whose saves fail
  if [ $want = 0 ]; then dir="$work/piped"; else dir="$work/piped-unsaved"; fi
  got=$(python3 -c '
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
print(subprocess.run(sys.argv[1:], stdout=w, stderr=subprocess.DEVNULL).returncode)
' "$game" "${run[@]}" --frames 10 --data-dir "$dir")
  verdict "stdout closed by its reader: exit $want (got $got)" test "$got" = "$want"
done

# --- one game per data folder ---
"$game" "${run[@]}" --seconds 100000 --data-dir "$work/shared" --log "$work/first.log" \
  --state "$work/first.json" >/dev/null 2>&1 &
first=$!
verdict "the first game starts" wait_for "$work/first.log" "Init UIManager"
sleep 0.3
check "a second game on the folder is refused" 2 "$game" "${run[@]}" --frames 600 --data-dir "$work/shared" \
  --state "$work/second.json"
expect_in "the second names the first" "$work/err" "is in use by process $first"
verdict "the second says it in one line" test "$(grep -c . "$work/err")" -eq 1
verdict "the second wrote no state" test ! -e "$work/second.json"
# A closed terminal (SIGHUP) stops the first as SIGTERM does: it saves, whole.
kill -HUP "$first"
wait "$first"
rc=$?
verdict "SIGHUP: exit 0 (got $rc)" test "$rc" -eq 0
verdict "SIGHUP: the game saved last" sh -c 'tail -n 1 "$1" | grep -q "Save Success"' _ "$work/first.log"
verdict "SIGHUP: the first's progress is on disk, whole" python3 -c '
import json, sys
state, save = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
assert state["Coin"] == save["Coin"] and state["WaveNum"] == save["WaveNum"], (state["Coin"], state["WaveNum"], save)
assert state["Kills"] > 0, state  # the game had played
' "$work/first.json" "$work/shared/saves/saveData.json"
check "the folder is free again" 0 "$game" "${run[@]}" --frames 10 --data-dir "$work/shared"
# SIGQUIT likewise.
"$game" "${run[@]}" --seconds 100000 --data-dir "$work/quit" --log "$work/quit.log" >/dev/null 2>&1 &
pid=$!
wait_for "$work/quit.log" "Init UIManager"
sleep 0.3
kill -QUIT "$pid"
wait "$pid"
rc=$?
verdict "SIGQUIT: exit 0 (got $rc)" test "$rc" -eq 0
verdict "SIGQUIT: the game saved last" sh -c 'tail -n 1 "$1" | grep -q "Save Success"' _ "$work/quit.log"

# --- saves that fail: said once on stderr with the path and the reason, exit 1 ---
expect_failure() {  # expect_failure NAME REASON DATA_DIR [ENV...]
  local name=$1 reason=$2 dir=$3
  shift 3
  check "$name: exit 1" 1 env "$@" "$game" "${run[@]}" --seconds 120 --data-dir "$dir" --state "$work/f.json"
  verdict "$name: said once" test "$(grep -c "cannot be saved" "$work/err")" -eq 1
  expect_in "$name: the reason" "$work/err" "$reason"
  verdict "$name: the run went on to its state" test -s "$work/f.json"
}
mkdir -p "$work/loop"
ln -s saves "$work/loop/saves"
expect_failure "a saves link to itself" "'$work/loop/saves' is a symbolic link" "$work/loop"
if [ "$(id -u)" -eq 0 ]; then
  # Root writes through permissions: a read-only and a full file system instead.
  mkdir -p "$work/ro" "$work/full"
  if mount -t tmpfs -o size=256k tmpfs "$work/ro" 2>/dev/null; then
    mounts+=("$work/ro")
    "$game" "${run[@]}" --frames 10 --data-dir "$work/ro/data" >/dev/null 2>&1
    mount -o remount,ro "$work/ro"
    expect_failure "a read-only folder" "Read-only file system" "$work/ro/data"
    expect_in "a read-only folder: the path" "$work/err" "$work/ro/data/saves/saveData.json"
  fi
  if mount -t tmpfs -o size=16k tmpfs "$work/full" 2>/dev/null; then
    mounts+=("$work/full")
    mkdir -p "$work/full/data/saves"
    head -c 1000000 /dev/zero >"$work/full/fill" 2>/dev/null
    expect_failure "a full disk" "No space left on device" "$work/full/data"
  fi
else
  mkdir -p "$work/ro/data"
  "$game" "${run[@]}" --frames 10 --data-dir "$work/ro/data" >/dev/null 2>&1
  chmod 555 "$work/ro/data/saves"
  expect_failure "a read-only folder" "Permission denied" "$work/ro/data"
  chmod 755 "$work/ro/data/saves"
  echo "note: not root: the full disk is not checked"
fi
check "no HOME: exit 1" 1 env -u HOME -u XDG_DATA_HOME "$game" "${run[@]}" --frames 10
expect_in "no HOME: said" "$work/err" "neither XDG_DATA_HOME nor HOME is set"

# --- special files as saves: refused without waiting, kept aside ---
for kind in pipe zeros; do
  rm -rf "$work/special" && mkdir -p "$work/special/saves"
  if [ $kind = pipe ]; then mkfifo "$work/special/saves/saveData.json"; else ln -s /dev/zero "$work/special/saves/saveData.json"; fi
  check "a save that is $kind: no wait" 0 timeout 30 "$game" "${run[@]}" --frames 10 --data-dir "$work/special" \
    --log "$work/special.log"
  expect_in "a save that is $kind: said" "$work/special.log" "not a regular file"
  verdict "a save that is $kind: kept aside" sh -c 'ls "$1" | grep -q "^saveData.json.broken-"' _ "$work/special/saves"
  verdict "a save that is $kind: a real save now" test -f "$work/special/saves/saveData.json" -a ! -L "$work/special/saves/saveData.json"
done

# --- links inside the data folder are replaced, never written through ---
rm -rf "$work/linked" && mkdir -p "$work/linked/saves"
check "a save made" 0 "$game" "${run[@]}" --frames 10 --data-dir "$work/linked"
mv "$work/linked/saves/saveData.json" "$work/outside.json"
cp "$work/outside.json" "$work/outside-before.json"
ln -s "$work/outside.json" "$work/linked/saves/saveData.json"
rm "$work/linked/saves/saveTime.json"
ln -s "$work/made-outside.json" "$work/linked/saves/saveTime.json"
check "a linked save" 0 "$game" "${run[@]}" --seconds 30 --data-dir "$work/linked"
verdict "the file it led to is untouched" cmp -s "$work/outside.json" "$work/outside-before.json"
verdict "nothing was made through the dangling link" test ! -e "$work/made-outside.json"
verdict "the saves are files of their own" sh -c 'for f in saveData.json saveData.json.bak saveTime.json; do
  [ -f "$1/$f" ] && [ ! -L "$1/$f" ] || exit 1; done' _ "$work/linked/saves"
# Restarts leave nothing behind.
for _ in 1 2 3; do "$game" "${run[@]}" --frames 30 --data-dir "$work/linked" >/dev/null 2>&1; done
verdict "no .bak.link or temporary after clean starts" test -z "$(ls -A "$work/linked/saves" | grep -v -x -e saveData.json -e saveData.json.bak -e saveTime.json \
  -e stats.json -e stats.json.bak)"

# --- the data folder's own folders as links: refused, nothing written where they lead ---
rm -rf "$work/fl" "$work/elsewhere" && mkdir -p "$work/elsewhere"
check "a first game in the folder" 0 "$game" "${run[@]}" --frames 10 --data-dir "$work/fl"
mv "$work/fl/saves" "$work/elsewhere/saves"
ln -s "$work/elsewhere/saves" "$work/fl/saves"
ls -l --time-style=full-iso "$work/elsewhere/saves" >"$work/elsewhere.before"
check "saves/ a link to a folder outside: exit 1" 1 "$game" "${run[@]}" --seconds 30 --data-dir "$work/fl"
expect_in "saves/ a link: said, naming it" "$work/err" "'$work/fl/saves' is a symbolic link"
ls -l --time-style=full-iso "$work/elsewhere/saves" >"$work/elsewhere.after"
verdict "saves/ a link: the folder it leads to is untouched" cmp -s "$work/elsewhere.before" "$work/elsewhere.after"
verdict "saves/ a link: the link stays" test -L "$work/fl/saves"
rm "$work/fl/saves" && mv "$work/elsewhere/saves" "$work/fl/saves"
check "an export to import" 0 "$game" --export "$work/fl.json" --data-dir "$work/fl"
for own in backups exports; do
  rm -rf "$work/elsewhere/$own" "$work/fl/$own" && mkdir -p "$work/elsewhere/$own"
  ln -s "$work/elsewhere/$own" "$work/fl/$own"
done
cp -r "$work/fl/saves" "$work/saves-before"
check "backups/ a link: the import is refused" 2 "$game" --import "$work/fl.json" --data-dir "$work/fl"
expect_in "backups/ a link: said" "$work/err" "'$work/fl/backups' is a symbolic link"
verdict "backups/ a link: nothing was replaced" diff -r "$work/saves-before" "$work/fl/saves"
printf '1 export\n' >"$work/export.actions"
check "exports/ a link: the game plays on" 0 "$game" "${run[@]}" --seconds 3 --data-dir "$work/fl" \
  --actions "$work/export.actions" --log "$work/fl.log"
expect_in "exports/ a link: the export says why it failed" "$work/fl.log" "'$work/fl/exports' is a symbolic link"
verdict "nothing was written where the links lead" test -z "$(find "$work/elsewhere" -mindepth 2)"

# --- content refused alike by the game and the data tool, naming the field ---
while IFS='|' read -r name file code field; do
  rm -rf "$work/c" && cp -r "$content" "$work/c"
  python3 - "$work/c/$file" "$code" <<'PY'
import json, sys
path, code = sys.argv[1], sys.argv[2]
j = json.load(open(path))
def obj(path):  # a scene object by its path of names
    found, level = None, j["objects"]
    for name in path.split("/"):
        found = next(o for o in level if o["name"] == name)
        level = found.get("children", [])
    return found
def comp(o, kind):  # a component of an object (a scene object or a template)
    return next(c for c in o["components"] if c["type"] == kind)
exec(code)
json.dump(j, open(path, "w"))
PY
  check "content: $name: the game refuses" 2 "$game" --headless --content "$work/c" --frames 1 --data-dir "$work/cd"
  grep -F -- "$field" "$work/err" | sed 's/^ *//' >"$work/game.lines"
  expect_in "content: $name: the game names it" "$work/err" "$field"
  check "content: $name: validate refuses" 2 "$tool" validate --content "$work/c"
  sed 's/^idle-defence-data: //' "$work/err" | grep -F -- "$field" >"$work/tool.lines"
  verdict "content: $name: both say the same" cmp -s "$work/game.lines" "$work/tool.lines"
done <<'CASES'
negative attack|tables/stats/attack.json|j["statDatas"][0]["Stat"] = -5|statDatas[0].Stat: must not be negative
a collider of no size|templates/enemies/Enemy2.json|comp(j, "Collider")["radius"] = 0|(Collider).radius
a missing perk icon|tables/perks.json|j["perkDatas"][0]["perkSprite"] = "ui/none.png"|perkDatas[0].perkSprite
a fast caption of X2|scene.json|comp(obj("UI/FastButton/Caption"), "UILabel")["text"] = "X2"|the fast button's caption
a misspelt clear colour|window.json|j["clearColor"] = j.pop("clearColour")|field 'clearColor'
a key to no button|window.json|j["keys"]["P"] = ["UI/Nothing"]|field 'keys.P[0]'
an enemy faster than a float holds|templates/enemies/Enemy2.json|comp(j, "BasicEnemy")["moveSpeed"] = 1e39|moveSpeed: is out of range for a float
a gun placed beyond a float|templates/guns/Pistol.json|j["position"] = [1e39, 0.05]|position: is out of range for a float
a perk level taking away|tables/perks.json|j["perkDatas"][1]["perkLevels"][0]["Variable"] = -1|perkDatas[1].perkLevels[0].Variable: must not be negative
a critical hit weaker than a normal one|tables/stats/critdamage.json|j["statDatas"][0]["Stat"] = -1|statDatas[0].Stat: must not be negative for CriticalDamageLevel
music louder than full|mix.json|j["musicVolume"] = 2|musicVolume: must be a number from 0 to 1
CASES
rm -rf "$work/c" && cp -r "$content" "$work/c" && rm "$work/c/window.json"
check "content: no window.json: the game refuses" 2 "$game" --headless --content "$work/c" --frames 1 --data-dir "$work/cd"
expect_in "content: no window.json: the game names it" "$work/err" "window.json': No such file or directory"
check "content: no window.json: validate refuses" 2 "$tool" validate --content "$work/c"
expect_in "content: no window.json: validate names it" "$work/err" "window.json': No such file or directory"

# --- tables that are no regular file: refused at once, naming the file ---
for kind in pipe zeros full; do
  rm -rf "$work/c" && cp -r "$content" "$work/c"
  rm "$work/c/tables/waves.json"
  case $kind in
    pipe) mkfifo "$work/c/tables/waves.json" ;;
    zeros) ln -s /dev/zero "$work/c/tables/waves.json" ;;
    full) ln -s /dev/full "$work/c/tables/waves.json" ;;
  esac
  check "a waves table that is $kind: the game refuses at once" 2 timeout 30 "$game" --headless --content "$work/c" \
    --frames 1 --data-dir "$work/cd"
  expect_in "a waves table that is $kind: the game names it" "$work/err" "$work/c/tables/waves.json"
  check "a waves table that is $kind: validate refuses at once" 2 timeout 30 "$tool" validate --content "$work/c"
  expect_in "a waves table that is $kind: validate says why" "$work/err" "not a regular file"
done

# --- a flood of enemies is held to the live-enemy bound ---
rm -rf "$work/flood" && cp -r "$content" "$work/flood"
python3 - "$work/flood/tables/waves.json" <<'PY'
import json, sys
j = json.load(open(sys.argv[1]))
j["waveDatas"][0]["enemyWave"] = [{"Type": "Enemy1", "cycle": 0.01, "Number": 100000}]
json.dump(j, open(sys.argv[1], "w"))
PY
start=$(date +%s)
check "a flood plays" 0 timeout 300 "$game" --headless --content "$work/flood" --seconds 3 --data-dir "$work/fd" \
  --state "$work/flood.json" --log "$work/flood.log"
verdict "a flood plays in moments ($(($(date +%s) - start)) s)" test $(($(date +%s) - start)) -lt 120
expect_in "a flood is warned of at load" "$work/err" "waves.json: waveDatas[0]: sends 10000000 enemies a second"
verdict "a flood stays at the bound" python3 -c '
import json, sys
s = json.load(open(sys.argv[1]))
assert 0 < s["LiveEnemies"] <= 10000, s["LiveEnemies"]
' "$work/flood.json"
verdict "the bound is logged once" test "$(grep -c "Live enemies at the bound of 10000" "$work/flood.log")" -eq 1
check "validate warns of the flood" 0 "$tool" validate --content "$work/flood"
expect_in "validate names the flood" "$work/err" "warning: $work/flood/tables/waves.json: waveDatas[0]"

echo "safety tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
