#!/usr/bin/env bash
# End-to-end checks of what lives beside the saves: the buy mode and the
# settings from an action file, the statistics through a SIGKILL and a
# restart, and export and import of the whole progress.
# Usage: progress-tests.sh GAME CONTENT_DIR
set -u
game=$1
content=$2
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/checks.sh"
now=2026-01-01T00:00:00Z

run() { "$game" --headless --content "$content" "$@"; }

# Every file of a folder with its checksum, to see that nothing changed; the
# folder's lock holds the process that took it last, which is no progress.
listing() { (cd "$1" && find . -type f ! -name game.lock -print0 | sort -z | xargs -0 sha256sum); }

# --- the buy mode and the settings from an action file ---
cat >"$work/bad-setting.txt" <<'A'
1 setting MusicVolume 400
A
check "a setting out of range is refused at start" 2 run --frames 1 --data-dir "$work/d0" \
  --actions "$work/bad-setting.txt"
expect_in "the refusal names the line and the range" "$work/err" "bad-setting.txt:1: MusicVolume takes a whole number from 0 to 100"
cat >"$work/modes.txt" <<'A'
0 buy-mode max
1 buy-stat AttackLevel
2 buy-mode x10
3 buy-stat RangeLevel
4 setting Notation engineering
A
check "buy modes" 0 run --seconds 5 --data-dir "$work/d1" --now "$now" --actions "$work/modes.txt" \
  --log "$work/modes.log" --state "$work/modes.json"
expect_in "max buys what the coins allow" "$work/modes.log" "bought stat AttackLevel x9 for 841 coins, now level 10"
expect_in "x10 stops at the coins' limit" "$work/modes.log" "bought stat RangeLevel x2 for 135 coins, now level 3"
verdict "the settings are in the state and in their file" python3 - "$work/modes.json" "$work/d1/saves/settings.json" <<'PY'
import json, sys
state, file = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
assert state["Settings"]["BuyMode"] == "x10" and state["Settings"]["Notation"] == "engineering", state["Settings"]
assert file["BuyMode"] == "x10" and file["Notation"] == "engineering", file
assert state["Statistics"]["StatLevelsBought"]["AttackLevel"] == 9, state["Statistics"]
PY

# --- statistics through a SIGKILL and a restart ---
# A long run killed at moments of its saving: every restart loads the
# statistics of the save on disk (the file, or its backup when the file is of
# a save cut short), whole, and they count every level the save holds.
for k in 1 2 3 4 5; do
  # The game itself in the background, not a shell around it, so that the kill reaches it.
  "$game" --headless --content "$content" --seconds 100000 --speed 2 --auto-buy cheapest \
    --data-dir "$work/kill" --now "$now" >/dev/null 2>&1 &
  pid=$!
  sleep "0.$((k * 2))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rm -rf "$work/on-disk" && cp -r "$work/kill/saves" "$work/on-disk"
  check "restart $k after a SIGKILL" 0 run --frames 0 --data-dir "$work/kill" --now "$now" \
    --log "$work/kill.log" --state "$work/kill.json"
  verdict "restart $k loaded the statistics of the save on disk whole" python3 - "$work/on-disk" "$work/kill.json" \
    "$work/kill.log" <<'PY'
import json, os, sys
disk, state, log = sys.argv[1], json.load(open(sys.argv[2])), open(sys.argv[3]).read()
assert "cannot be used" not in log, log
def mark(data):  # 64-bit FNV-1a, as the game marks the save a statistics file belongs to
    h = 14695981039346656037
    for c in data:
        h = ((h ^ c) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h
if os.path.exists(disk + "/stats.json"):
    save_text = open(disk + "/saveData.json", "rb").read()
    own = [f for f in ("stats.json", "stats.json.bak")
           if os.path.exists(disk + "/" + f) and json.load(open(disk + "/" + f)).get("SaveMark") == mark(save_text)]
    assert own, "no statistics file belongs to the save"
    stats = json.load(open(disk + "/" + own[0]))
    assert state["Statistics"]["Kills"] == stats["Kills"], (state["Statistics"]["Kills"], stats["Kills"])
    assert state["Statistics"]["CoinsSpent"] == stats["CoinsSpent"]
    save = json.loads(save_text)
    for stat, bought in state["Statistics"]["StatLevelsBought"].items():
        assert bought == save["Stat"][stat] - 1, (stat, bought, save["Stat"])
PY
done
verdict "the killed runs left statistics that grew" python3 -c '
import json, sys
s = json.load(open(sys.argv[1]))["Statistics"]
assert sum(s["Kills"].values()) > 0 and s["CoinsSpent"] > 0, s
' "$work/kill.json"

# A broken statistics or settings file: the defaults, one line, and the save goes on.
printf '{"Kills": ' >"$work/kill/saves/stats.json"
rm -f "$work/kill/saves/stats.json.bak"
printf 'garbage' >"$work/kill/saves/settings.json"
check "broken statistics and settings" 0 run --seconds 30 --data-dir "$work/kill" --now "$now" \
  --log "$work/broken.log" --state "$work/broken.json"
expect_in "the statistics say so" "$work/broken.log" "stats.json cannot be used"
expect_in "the settings say so" "$work/broken.log" "settings.json cannot be used"
verdict "the save went on" python3 -c '
import json, sys
s = json.load(open(sys.argv[1]))
assert s["WaveNum"] > 0 and s["Settings"]["BuyMode"] == "x1", s["WaveNum"]
json.load(open(sys.argv[2]))
' "$work/broken.json" "$work/kill/saves/stats.json"

# --- export and import ---
check "export" 0 "$game" --export "$work/moved.json" --data-dir "$work/kill"
expect_in "export says where" "$work/out" "to $work/moved.json"
check "import into a new folder" 0 "$game" --import "$work/moved.json" --data-dir "$work/new"
later=2026-01-02T00:00:00Z
check "state of the old folder" 0 run --frames 0 --data-dir "$work/kill" --now "$later" --state "$work/old.json"
check "state of the new folder" 0 run --frames 0 --data-dir "$work/new" --now "$later" --state "$work/new.json"
verdict "export then import gives the same state" cmp -s "$work/old.json" "$work/new.json"

listing "$work/new" >"$work/before.txt"
printf '{"Format": "idle-defence-progress", "Version": 1}' >"$work/half.json"
check "an export without its parts is refused" 2 "$game" --import "$work/half.json" --data-dir "$work/new"
expect_in "and says so" "$work/err" "nothing was changed"
check "a save file is no export" 2 "$game" --import "$work/new/saves/saveData.json" --data-dir "$work/new"
check "a folder is no export" 2 "$game" --import "$work" --data-dir "$work/new"
python3 - "$work/moved.json" "$work/beyond.json" <<'PY'
import json, sys
j = json.load(open(sys.argv[1]))
j["SaveData"]["Types"], j["SaveData"]["Levels"] = [102], [99]
json.dump(j, open(sys.argv[2], "w"))
PY
check "a perk beyond the content's table is refused" 2 "$game" --import "$work/beyond.json" --content "$content" \
  --data-dir "$work/new"
expect_in "and says which" "$work/err" "perk Penetrate is at level 99"
check "a refused import makes no folder" 2 "$game" --import "$work/beyond.json" --data-dir "$work/none"
verdict "no folder was made" test ! -e "$work/none"
listing "$work/new" >"$work/after.txt"
verdict "a refused import changed nothing" cmp -s "$work/before.txt" "$work/after.txt"
check "an export into the save folder is refused" 2 "$game" --export "$work/new/saves/stats.json" \
  --data-dir "$work/new"
# A folder a game plays from is neither exported nor replaced.
"$game" --headless --content "$content" --seconds 100000 --data-dir "$work/busy" --now "$now" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do [ -s "$work/busy/saves/saveData.json" ] && break; sleep 0.1; done
check "an import into a folder in use is refused" 2 "$game" --import "$work/moved.json" --data-dir "$work/busy"
expect_in "and says who holds it" "$work/err" "process $pid"
check "an export of a folder in use is refused" 2 "$game" --export "$work/busy.json" --data-dir "$work/busy"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=
check "an import over a folder keeps its progress" 0 "$game" --import "$work/moved.json" --data-dir "$work/kill"
expect_in "the old progress is kept under backups/" "$work/out" "kept in $work/kill/backups/before-import-"
check "export and import together" 2 "$game" --export a.json --import b.json

# The settings panel's operations in a run: export, reset, import; the game
# starts again after each of the last two and the run goes on.
cat >"$work/panel.txt" <<'A'
1 buy-stat AttackLevel
2 export
30 reset-progress
31 buy-stat RangeLevel
40 import
A
check "export, reset and import in one run" 0 run --seconds 45 --data-dir "$work/panel" --now "$now" \
  --actions "$work/panel.txt" --log "$work/panel.log" --state "$work/panel.json"
expect_in "the export says where" "$work/panel.log" "Exported the progress to $work/panel/exports/progress-"
verdict "the game started again twice" test "$(grep -c 'The game starts again from its files' "$work/panel.log")" -eq 2
expect_in "the summary counts the whole run" "$work/out" "game time 45.0 s"
verdict "the import brought back the exported game" python3 - "$work/panel.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s["StatLevels"]["AttackLevel"] == 2 and s["StatLevels"]["RangeLevel"] == 1, s["StatLevels"]
assert s["Statistics"]["StatLevelsBought"]["AttackLevel"] == 1, s["Statistics"]["StatLevelsBought"]
PY
verdict "both replaced games are kept" test "$(ls "$work/panel/backups" | wc -l)" -eq 2

# The screen of it, headless: the statistics panel opened by its button with
# a played game's figures and charts, the settings' controls set by actions
# (the sliders follow), and the reset through the settings panel's buttons,
# which waits for its question and leaves a banner in the game that follows.
fixture=$(dirname "$0")/../fixtures/window/played
cp -r "$fixture" "$work/screen"
cat >"$work/screen.txt" <<'A'
0.1 tap UI/OfflineReward/Close
0.2 setting MusicVolume 40
0.3 setting Notation scientific
0.4 tap UI/StatisticsButton
0.5 tap UI/SettingButton
0.6 tap UI/Settings/Reset
0.7 tap UI/Settings/Close
0.8 tap UI/ResetConfirm/Dialog/Cancel
0.9 tap UI/Settings/Close
A
check "the statistics and settings panels in a run" 0 run --frames 60 --data-dir "$work/screen" \
  --now 2026-06-01T12:40:00Z --actions "$work/screen.txt" --state "$work/screen.json" --log "$work/screen.log"
expect_in "the question takes the presses while it asks" "$work/screen.log" \
  "UI/Settings/Close is covered by UI/ResetConfirm/Backdrop: not pressed"
verdict "what the statistics panel shows is in the state" python3 - "$work/screen.json" <<'PY'
import json, math, sys
s = json.load(open(sys.argv[1]))
ui, st = s["Interface"], s["Statistics"]
assert ui["Panels"] == ["UI/Statistics"], ui["Panels"]
labels = ui["Labels"]
assert labels["UI/Statistics/FigKillsEnemy1/Value"] == format(st["Kills"]["Enemy1"], ","), labels
assert labels["UI/Statistics/FigHighestWave/Value"] == str(st["HighestWave"])
# Scientific notation set by the action: 94016 coins from kills.
assert labels["UI/Statistics/FigCoinsFromKills/Value"] == "9.40e4", labels["UI/Statistics/FigCoinsFromKills/Value"]
assert labels["UI/Statistics/FigTimesOffline/Value"] == "1"
coins = ui["Charts"]["UI/Statistics/CoinsChart/Chart"]
now = math.floor(st["GameSeconds"] / 60)
want = [[m["Minute"] - now, m["Coins"]] for m in st["CoinsPerMinute"] if m["Minute"] > now - 60]
assert len(want) > 30 and coins["Points"] == want, (coins["Points"][:3], want[:3])
waves = ui["Charts"]["UI/Statistics/WaveChart/Chart"]
assert [p[1] for p in waves["Points"][:-1]] == [w["Wave"] for w in st["WaveOverTime"]], waves["Points"][:5]
assert waves["YTop"] >= st["HighestWave"]
assert s["Settings"]["MusicVolume"] == 40 and s["Settings"]["Notation"] == "scientific"
# The reset was only asked, and turned down.
assert s["WaveNum"] == 27, s["WaveNum"]
PY
cat >"$work/slider.txt" <<'A'
0.1 tap UI/OfflineReward/Close
0.2 tap UI/SettingButton
0.3 setting EffectsVolume 25
A
check "a setting moves its slider" 0 run --frames 30 --data-dir "$work/slider" --actions "$work/slider.txt" \
  --state "$work/slider.json"
verdict "the sliders show the volumes" python3 - "$work/slider.json" <<'PY'
import json, sys
ui = json.load(open(sys.argv[1]))["Interface"]
assert abs(ui["Sliders"]["UI/Settings/Effects"] - 0.25) < 1e-6 and ui["Sliders"]["UI/Settings/Music"] == 1.0, ui["Sliders"]
assert ui["Labels"]["UI/Settings/EffectsValue"] == "25 %", ui["Labels"]["UI/Settings/EffectsValue"]
PY
cp -r "$fixture" "$work/reset"
cat >"$work/reset.txt" <<'A'
0.1 tap UI/OfflineReward/Close
0.2 tap UI/SettingButton
0.3 tap UI/Settings/Reset
0.4 tap UI/ResetConfirm/Dialog/Confirm
A
check "a reset confirmed on the panel" 0 run --frames 60 --data-dir "$work/reset" --now 2026-06-01T12:40:00Z \
  --actions "$work/reset.txt" --state "$work/reset.json"
verdict "the new game says what happened" python3 - "$work/reset.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s["WaveNum"] == 0 and s["Statistics"]["HighestWave"] == 1, (s["WaveNum"], s["Statistics"]["HighestWave"])
banner = [n for n in s["Interface"]["Notices"] if n["Path"] == "UI/Feedback/ProgressBanner"]
assert banner and banner[0]["Text"].startswith("Reset all progress to a new game"), s["Interface"]["Notices"]
assert "backups/" in banner[0]["Text"]
PY

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
