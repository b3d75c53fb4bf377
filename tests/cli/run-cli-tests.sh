#!/usr/bin/env bash
# End-to-end checks of the two programs: flags, exit codes, content errors,
# a long empty run, and determinism of the log.
# Usage: run-cli-tests.sh GAME DATA_TOOL CONTENT_DIR
set -u
game=$1
tool=$2
content=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/checks.sh"

# Reads a pipe in the background into OUT until its writer closes it, and
# makes READY once it holds the pipe open, so that a writer never finds the
# pipe without a reader.
read_pipe() {  # read_pipe FIFO OUT READY
  python3 - "$1" "$2" "$3" <<'PY' &
import os, sys, time
fifo, out, ready = sys.argv[1:4]
fd = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
open(ready, "w").close()
data, started, deadline = b"", False, time.time() + 120
while time.time() < deadline:
    try:
        chunk = os.read(fd, 65536)
    except BlockingIOError:  # a writer is there, with nothing written yet
        started = True
        time.sleep(0.01)
        continue
    if chunk:
        data, started = data + chunk, True
    elif started:
        break  # the writer has closed it
    else:
        time.sleep(0.01)  # no writer yet
open(out, "wb").write(data)
PY
  while [ ! -e "$3" ]; do sleep 0.05; done
}

is_json() { python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$1" 2>/dev/null; }

check "help" 0 "$game" --help
expect_in "help lists --seed" "$work/out" "--seed"
check "version" 0 "$game" --version
check "unknown flag" 2 "$game" --headless --bogus
expect_in "unknown flag named" "$work/err" "unknown option '--bogus'"
check "malformed seed" 2 "$game" --headless --seed abc
check "negative frame time" 2 "$game" --headless --dt -1
check "frames and seconds" 2 "$game" --headless --frames 1 --seconds 1
check "missing value" 2 "$game" --headless --content

# Bad values are refused at start with exit 2 and a message naming the flag,
# before anything has run: no data folder appears.
printf 'x' >"$work/afile"
mkfifo "$work/lonely-pipe"
printf '1 fast\n2 buy-stat Nothing\n' >"$work/bad.actions"
while IFS='|' read -r name flag args; do
  eval "set -- $args"
  rm -rf "$work/bad-data"
  check "refused: $name" 2 timeout 60 "$game" --headless --content "$content" --data-dir "$work/bad-data" "$@"
  expect_in "refused: $name names $flag" "$work/err" "$flag"
  verdict "refused: $name: nothing ran first" test ! -e "$work/bad-data"
done <<'CASES'
a run too long to count|--seconds 1e300|--seconds 1e300 --dt 1
endless seconds|--seconds|--seconds inf
seconds not a number|--seconds|--seconds nan
negative seconds|--seconds|--seconds -5
less than one frame|--seconds 0.4|--seconds 0.4 --dt 1
frames beyond the limit|--frames|--frames 18446744073709551615
frames that overflow|--frames|--frames 99999999999999999999999
negative frames|--frames|--frames -1
a frame time that is zero as a float|--dt|--dt 1e-50
a zero frame time|--dt|--dt 0
a frame time not a number|--dt|--dt nan
a frame time over a second|--dt|--dt 2
a default run of too many frames|--dt 1e-9|--dt 1e-9
an empty content folder|--content|--content ''
an empty data folder|--data-dir|--data-dir ''
an empty log|--log|--log ''
an empty state file|--state|--state ''
state into a folder|--state|--state "$work"
state into a missing folder|--state|--state "$work/missing/state.json"
state under a file|--state|--state "$work/afile/state.json"
a data folder that is a file|--data-dir|--data-dir "$work/afile"
a log into a folder|--log|--log "$work"
a log into a pipe no one reads|--log|--log "$work/lonely-pipe"
a malformed action line|bad.actions:2:|--actions "$work/bad.actions"
a missing action file|--actions|--actions "$work/missing.actions"
an empty action file name|--actions|--actions ''
a wall clock that is no time|--now|--now 2026-13-01T00:00:00Z
an unknown way of buying|--auto-buy|--auto-buy everything
an empty trace file name|--trace|--trace ''
a trace into a folder|--trace|--trace "$work"
a trace into a missing folder|--trace|--trace "$work/missing/trace.jsonl"
CASES
verdict "the lonely pipe is still a pipe" test -p "$work/lonely-pipe"

# Broken content: every error names the file and the field, exit 2, no crash.
cp -r "$content" "$work/broken"
python3 - "$work/broken/templates/enemies/Enemy1.json" <<'PY'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
d["components"][0]["MaxHealth"] = "lots"
json.dump(d, open(p, "w"))
PY
check "bad content" 2 "$game" --headless --content "$work/broken" --frames 1 --data-dir "$work/data"
expect_in "bad content names file and field" "$work/err" "Enemy1.json: object(Enemy1).components[0](BasicEnemy).MaxHealth"
check "validate finds the bad template" 2 "$tool" validate --content "$work/broken"
expect_in "validate names it" "$work/err" "Enemy1.json: object(Enemy1).components[0](BasicEnemy).MaxHealth"
check "validate the shipped content" 0 "$tool" validate --content "$content"
expect_in "validate checks templates" "$work/out" "templates and scene too"
rm -rf "$work/broken" && cp -r "$content" "$work/broken"
printf 'not json' >"$work/broken/scene.json"
check "scene not json" 2 "$game" --headless --content "$work/broken" --frames 1 --data-dir "$work/data"
expect_in "scene not json named" "$work/err" "scene.json: is not valid JSON"

# The empty battlefield runs 10,000 frames; two runs with one seed log alike.
check "10000 frames" 0 "$game" --headless --content "$content" --frames 10000 --seed 7 \
  --data-dir "$work/data" --log "$work/log1"
rm -rf "$work/data"  # the same fresh start again
check "same again" 0 "$game" --headless --content "$content" --frames 10000 --seed 7 \
  --data-dir "$work/data" --log "$work/log2"
# A save is told once the writer thread has put it on disk, which the disk's
# timing places among the game's lines: those lines are compared by count.
outcomes='^Save \(Success\|Failed\): '
if cmp -s <(grep -v "$outcomes" "$work/log1") <(grep -v "$outcomes" "$work/log2") &&
   [ "$(grep -c "$outcomes" "$work/log1")" -eq "$(grep -c "$outcomes" "$work/log2")" ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1)); echo "FAIL: logs differ"
fi
expect_in "start-up log" "$work/log1" "Init InputManager"
if [ "$(head -n 3 "$work/log1" | tr '\n' '|')" = "Init InputManager|Init Data Manager|Play Bg|" ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1)); echo "FAIL: start-up lines:"; head -n 5 "$work/log1"
fi
# A new game plays wave 1 to its end and starts wave 2, with kills and coins.
check "first wave" 0 "$game" --headless --content "$content" --seconds 62 --data-dir "$work/data3" \
  --state "$work/state.json" --log "$work/log3"
if python3 - "$work/state.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s["WaveNum"] == 1 and s["CurrentWave"] == 2, s
assert s["ClearedWave"] == 0, s
assert s["Coin"] > 1000, s
PY
then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: state after the first wave"; cat "$work/state.json"; fi
expect_in "kills were paid" "$work/log3" "Play Enemy1Dead"
verdict "the run ends with its summary" python3 -c '
import json, re, sys
line = open(sys.argv[1]).read().strip()
s = json.load(open(sys.argv[2]))
m = re.fullmatch(r"game time 62\.0 s  wave (\d+)  coins (\S+)  gems (\d+)  kills (\d+)", line)
assert m, line
assert (int(m[1]), float(m[2]), int(m[3]), int(m[4])) == (s["CurrentWave"], s["Coin"], s["Gem"], s["Kills"]), (line, s)
' "$work/out" "$work/state.json"
expect_in "the wave caption" "$work/log3" "Init UIManager"
check "fast mode" 0 "$game" --headless --content "$content" --seconds 10 --speed 2 --data-dir "$work/data4"
check "bad speed" 2 "$game" --headless --speed 3
check "unwritable state" 2 "$game" --headless --frames 1 --data-dir "$work/data5" --state /nonexistent-dir/s.json
# Ctrl-C ends the run the normal way: the game saves and reports.
"$game" --headless --content "$content" --seconds 100000 --data-dir "$work/data6" \
  --state "$work/stopped.json" --log "$work/log6" >/dev/null 2>&1 &
pid=$!
sleep 1
kill -INT "$pid"
if wait "$pid" && [ -s "$work/stopped.json" ] && tail -n 1 "$work/log6" | grep -q "Save Success"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1)); echo "FAIL: an interrupted run did not save and report"
fi
# SIGTERM ends a long run within moments, once the frame under way is done;
# the game saves and reports on its way out.
"$game" --headless --content "$content" --seconds 100000 --data-dir "$work/data10" \
  --state "$work/term.json" --log "$work/log10" >/dev/null 2>"$work/term.err" &
pid=$!
for _ in $(seq 200); do grep -qF "Init UIManager" "$work/log10" 2>/dev/null && break; sleep 0.05; done
sleep 0.5  # well into the frames
t0=$(date +%s%N)
kill -TERM "$pid"
wait "$pid"
rc=$?
elapsed_ms=$((($(date +%s%N) - t0) / 1000000))
verdict "SIGTERM: exit 0 (got $rc)" test "$rc" -eq 0
verdict "SIGTERM: ended within 5 s (took $elapsed_ms ms)" test "$elapsed_ms" -lt 5000
verdict "SIGTERM: the state is written" is_json "$work/term.json"
if python3 - "$work/term.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s["WaveTime"] > 0, s  # the frames had run
PY
then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: SIGTERM: the state is not of a run"; fi
verdict "SIGTERM: the game saved last" sh -c 'tail -n 1 "$1" | grep -q "Save Success"' _ "$work/log10"
verdict "SIGTERM: a save file is there" sh -c 'ls "$1" | grep -qv "^\."' _ "$work/data10/saves"

# A quit action ends the run like a stop: the game saves and reports, exit 0.
printf '0.5 buy-stat AttackLevel\n1 quit\n' >"$work/quit.actions"
check "quit action" 0 "$game" --headless --content "$content" --seconds 600 --data-dir "$work/data15" \
  --actions "$work/quit.actions" --state "$work/quit.json" --log "$work/log15"
if python3 - "$work/quit.json" "$work/data15/saves/saveData.json" <<'PY'
import json, sys
state, save = (json.load(open(p)) for p in sys.argv[1:3])
assert state["StatLevels"]["AttackLevel"] == 2, state
assert state["WaveTime"] < 2, state  # ended at the quit, not after 600 s
assert save["Stat"]["AttackLevel"] == 2, save
PY
then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: the quit action"; cat "$work/quit.json"; fi
verdict "quit action: the game saved last" sh -c 'tail -n 1 "$1" | grep -q "Save Success"' _ "$work/log15"

# A whole scripted game: purchases from an action file reach the state, the
# trace and the save; a second start 90 minutes (on the wall clock) after the
# first run's last save pays 90 passes of the wave cleared last.
mkdir -p "$work/data17/saves"
printf '%s' '{"SoundOn":true,"Coin":5000,"Gem":10,"WaveNum":0,"ClearedWave":0,"Stat":{"MaxHealthLevel":1,"AttackLevel":1,"RangeLevel":1,"FireDelayLevel":1,"CriticalChanceLevel":1,"CriticalDamageLevel":1,"PerkTypes":[]},"Types":[102,104,103],"Levels":[0,0,0]}' \
  >"$work/data17/saves/saveData.json"
# 2026-06-01T12:00:00Z as a file time: no time away at the first start.
printf '{"value":134247888000000000}' >"$work/data17/saves/saveTime.json"
cat >"$work/game.actions" <<'ACTIONS'
0.5 buy-stat AttackLevel
0.5 buy-stat AttackLevel
1   buy-stat RangeLevel
2   buy-perk KnockBack   # unlocks Stun
3   buy-perk Stun
4   buy-perk Penetrate
4   buy-perk Penetrate   # unlocks the shotgun
5   buy-perk Electric    # still locked: refused
ACTIONS
check "scripted game" 0 "$game" --headless --content "$content" --seconds 150 --data-dir "$work/data17" \
  --now 2026-06-01T12:00:00Z --actions "$work/game.actions" --state "$work/game1.json" --trace "$work/game1.jsonl" \
  --log "$work/log17"
expect_in "scripted game: the refusal is logged" "$work/log17" "refused perk Electric: locked"
verdict "scripted game: the prepared save time is the start" sh -c '! grep -q "ahead of the clock" "$1"' _ "$work/log17"
if python3 - "$work/game1.json" "$work/game1.jsonl" "$work/data17/saves/saveData.json" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
trace = [json.loads(l) for l in open(sys.argv[2])]
save = json.load(open(sys.argv[3]))
stats = {"AttackLevel": 3, "RangeLevel": 2}
perks = {"KnockBack": 1, "Stun": 1, "Penetrate": 2}
for k, v in stats.items():
    assert state["StatLevels"][k] == v and save["Stat"][k] == v, (k, state, save)
for k, v in perks.items():
    assert state["PerkLevels"][k] == v, (k, state)
saved = dict(zip(save["Types"], save["Levels"]))
assert (saved[103], saved[106], saved[102]) == (1, 1, 2), saved
assert save["Gem"] == state["Gem"] == 10 - 1 - 2 - 1 - 2, (save, state)
assert save["Coin"] == state["Coin"], (save, state)
unlocked = [p["Perk"] for p in state["UnlockedPerks"]]
assert unlocked == ["Penetrate", "Dobitan", "KnockBack", "Stun", "MutipleBullet"], unlocked
assert state["BulletOptions"]["AllowStun"] is True, state["BulletOptions"]
assert state["ClearedWave"] == 1 and state["WaveNum"] == 2, state
made = [(e["what"], e["level"]) for e in trace if e["event"] == "purchase-made"]
assert made == [("AttackLevel", 2), ("AttackLevel", 3), ("RangeLevel", 2), ("KnockBack", 1), ("Stun", 1),
                ("Penetrate", 1), ("Penetrate", 2)], made
refused = [(e["what"], e["reason"]) for e in trace if e["event"] == "purchase-refused"]
assert refused == [("Electric", "locked")], refused
reward = [e for e in trace if e["event"] == "offline-reward"]
assert len(reward) == 1 and reward[0]["minutes"] == 0, reward
waves = [(e["event"], e["wave"]) for e in trace if e["event"].startswith("wave-")]
assert waves == [("wave-started", 0), ("wave-cleared", 0), ("wave-started", 1), ("wave-cleared", 1),
                 ("wave-started", 2)], waves
assert sum(e["event"] == "enemy-killed" and e["how"] != "wave-clear" for e in trace) == state["Kills"], state
PY
then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: the scripted game"; fi
# The second start: 90 minutes after the save-time file's moment, to the tick.
later=$(python3 - "$work/data17/saves/saveTime.json" <<'PY'
import datetime, json, sys
ticks = json.load(open(sys.argv[1]))["value"] - 116444736000000000 + 90 * 60 * 10**7
when = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=ticks // 10**7)
print(when.strftime("%Y-%m-%dT%H:%M:%S") + ".%07dZ" % (ticks % 10**7))
PY
)
check "90 minutes later" 0 "$game" --headless --content "$content" --frames 0 --data-dir "$work/data17" \
  --now "$later" --state "$work/game2.json" --trace "$work/game2.jsonl"
if python3 - "$work/game1.json" "$work/game2.json" "$work/game2.jsonl" "$content" <<'PY'
import json, sys
before, after = (json.load(open(p)) for p in sys.argv[1:3])
trace = [json.loads(l) for l in open(sys.argv[3])]
content = sys.argv[4]
# The coins of one pass of the wave cleared last: each spawn line's enemy
# coins times its count, times the wave's gold multiplier.
wave = json.load(open(content + "/tables/waves.json"))["waveDatas"][before["ClearedWave"]]
def coin(kind):
    t = json.load(open(content + "/templates/enemies/" + kind + ".json"))
    return next(c["coin"] for c in t["components"] if "coin" in c)
per_minute = sum(coin(line["Type"]) * line["Number"] for line in wave["enemyWave"]) * wave["goldMultiplier"]
assert per_minute > 0, wave
assert after["Coin"] == before["Coin"] + 90 * per_minute, (before["Coin"], after["Coin"], per_minute)
reward = [e for e in trace if e["event"] == "offline-reward"]
assert len(reward) == 1 and reward[0]["minutes"] == 90, reward
PY
then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: the offline reward 90 minutes later"; fi

# A player's hands: shop panels opened by their buttons, purchases by taps and
# by holding a buy button, the sound switched in the settings; the state tells
# what the screen would read.
mkdir -p "$work/data18/saves"
printf '%s' '{"SoundOn":true,"Coin":5000,"Gem":10,"WaveNum":0,"ClearedWave":0,"Stat":{"MaxHealthLevel":1,"AttackLevel":1,"RangeLevel":1,"FireDelayLevel":1,"CriticalChanceLevel":1,"CriticalDamageLevel":1,"PerkTypes":[]},"Types":[102,104,103],"Levels":[0,0,0]}' \
  >"$work/data18/saves/saveData.json"
cat >"$work/hands.actions" <<'ACTIONS'
1   tap stat:AttackLevel        # the stat panel is closed: its buttons take no press
2   tap UI/StatShopButton
2.5 tap stat:AttackLevel
3   press stat:RangeLevel
4.6 release stat:RangeLevel     # held 1.6 s: two levels
5   tap UI/PerkShopButton       # closes the stat panel
5.5 tap perk:KnockBack          # unlocks Stun: the panel is built again
6   tap perk:Stun
6.5 tap perk:MutipleBullet      # still locked
7   tap UI/SettingButton
7.2 tap perk:KnockBack          # under the settings panel: the panel takes the finger
7.5 tap UI/Settings/Sound
8   tap UI/Settings/Close
9   quit
ACTIONS
check "a player's hands" 0 "$game" --headless --content "$content" --seconds 60 --data-dir "$work/data18" \
  --actions "$work/hands.actions" --state "$work/hands.json" --log "$work/log18"
expect_in "a player's hands: a closed panel takes no press" "$work/log18" "stat:AttackLevel does not take the press"
expect_in "a player's hands: a button under a panel is not pressed" "$work/log18" \
  "perk:KnockBack is covered by UI/Settings: not pressed"
if python3 - "$work/hands.json" "$work/data18/saves/saveData.json" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
save = json.load(open(sys.argv[2]))
ui = state["Interface"]
assert ui["Panels"] == ["UI/PerkPanel"], ui["Panels"]
assert ui["Camera"] == [0.0, -6.0, -10.0], ui["Camera"]
assert state["StatLevels"]["AttackLevel"] == 2 and state["StatLevels"]["RangeLevel"] == 3, state["StatLevels"]
stat = {r["Type"]: r for r in ui["StatShop"]}
assert stat["AttackLevel"]["Level"] == "Lv.2" and stat["RangeLevel"]["Level"] == "Lv.3", stat
perk = [r["Type"] for r in ui["PerkShop"]]
assert perk[:4] == ["Penetrate", "Dobitan", "KnockBack", "Stun"], perk
rows = {r["Type"]: r for r in ui["PerkShop"]}
assert rows["KnockBack"]["Level"] == "LV.1" and rows["Stun"]["Level"] == "LV.1", rows
assert rows["MutipleBullet"]["Locked"] and rows["MutipleBullet"]["LockedText"].startswith("UNLOCK: "), rows
assert state["PerkLevels"].get("MutipleBullet", 0) == 0, state["PerkLevels"]
assert ui["Labels"]["UI/Gem"] == str(state["Gem"]) and state["Gem"] == 10 - 1 - 2, (ui["Labels"], state["Gem"])
assert ui["Labels"]["UI/Wave"] == "WAVE 1", ui["Labels"]
assert save["SoundOn"] is False, save
PY
then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: a player's hands"; fi

# A finger holding a buy button when a panel comes over it is let go: the
# hold buys once, not again a second later.
cat >"$work/covered.actions" <<'ACTIONS'
1   tap UI/StatShopButton
1.5 press stat:AttackLevel      # bought at once
1.7 tap UI/SettingButton        # the settings come over the row
4   release stat:AttackLevel
5   quit
ACTIONS
rm -rf "$work/data19"
cp -r "$work/data18" "$work/data19"
check "a held button under a panel" 0 "$game" --headless --content "$content" --seconds 60 --data-dir "$work/data19" \
  --actions "$work/covered.actions" --state "$work/covered.json" --log "$work/log19"
expect_in "a held button under a panel is let go: said" "$work/log19" "is covered by UI/Settings: let go"
if python3 - "$work/covered.json" "$work/hands.json" <<'PY'
import json, sys
after, before = (json.load(open(p)) for p in sys.argv[1:3])
assert after["StatLevels"]["AttackLevel"] == before["StatLevels"]["AttackLevel"] + 1, (after["StatLevels"], before["StatLevels"])
PY
then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: a held button under a panel buys once"; fi

# A run that ends before its first frame reports the game as it loaded (and
# saves it unchanged), not the zeros of a game that never started.
check "a run that makes a save" 0 "$game" --headless --content "$content" --seconds 30 \
  --data-dir "$work/data11" --state "$work/after30.json"
check "no frame at all" 0 "$game" --headless --content "$content" --frames 0 \
  --data-dir "$work/data11" --state "$work/frames0.json"
if python3 - "$work/after30.json" "$work/frames0.json" <<'PY'
import json, sys
ran, loaded = (json.load(open(p)) for p in sys.argv[1:3])
assert ran["Coin"] > 0 and ran["WaveTime"] > 0, ran
for key in ("Gem", "WaveNum", "ClearedWave", "CurrentWave", "StatLevels", "PerkLevels"):
    assert loaded[key] == ran[key], (key, ran, loaded)
assert loaded["Coin"] >= ran["Coin"], (ran, loaded)  # plus any offline reward
assert loaded["WaveTime"] == 0, loaded  # the wave set up, no time gone by
PY
then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: --frames 0 does not report the loaded game"; cat "$work/frames0.json"; fi

# Devices and pipes are written into, links written through; none is replaced.
mkfifo "$work/state-pipe"
ln -s state-pipe "$work/state-link"
read_pipe "$work/state-pipe" "$work/from-pipe" "$work/pipe-ready"
check "state into a pipe through a link" 0 timeout 60 "$game" --headless --content "$content" --frames 10 \
  --data-dir "$work/data12" --state "$work/state-link"
wait
verdict "the pipe carried the state" is_json "$work/from-pipe"
mkfifo "$work/trace-pipe"
read_pipe "$work/trace-pipe" "$work/trace-from-pipe" "$work/trace-pipe-ready"
check "trace into a pipe" 0 timeout 60 "$game" --headless --content "$content" --seconds 20 \
  --data-dir "$work/data16" --trace "$work/trace-pipe"
wait
verdict "the pipe carried the trace" python3 -c '
import json, sys
events = [json.loads(l)["event"] for l in open(sys.argv[1])]
assert events[:2] == ["offline-reward", "wave-started"], events[:5]
assert "enemy-spawned" in events, events
' "$work/trace-from-pipe"
verdict "the trace pipe is still a pipe" test -p "$work/trace-pipe"
verdict "the pipe is still a pipe" test -p "$work/state-pipe"
verdict "the link is still a link" test -L "$work/state-link"
# A node of our own for the null device, so that no fault can touch the system's.
if mknod "$work/null" c 1 3 2>/dev/null && : >"$work/null" 2>/dev/null; then
  ln -s null "$work/null-link"
  check "state and log into a device" 0 "$game" --headless --content "$content" --frames 10 \
    --data-dir "$work/data13" --state "$work/null-link" --log "$work/null"
  verdict "the device is still a device" test -c "$work/null"
  verdict "the link to it is still a link" test -L "$work/null-link"
fi
# A log that cannot be written is said once, and the run goes on.
check "log to a full disk" 0 "$game" --headless --content "$content" --frames 10 \
  --data-dir "$work/data14" --log /dev/full --state "$work/full.json"
verdict "the full log is said once" test "$(grep -c "'/dev/full'" "$work/err")" -eq 1
expect_in "the full log says why" "$work/err" "No space left on device"
verdict "the run went on to its state" is_json "$work/full.json"
verdict "/dev/null is still a device" test -c /dev/null
verdict "/dev/full is still a device" test -c /dev/full

check "unwritable log" 2 "$game" --headless --frames 1 --log /nonexistent-dir/log.txt

# Every write of a finished run was completed: no temporary is left behind.
verdict "no temporaries left" test -z "$(find "$work" -name '.*.tmp-*' -print)"

# The data tool has its own script, run through bash: a lost run bit does not skip it.
if bash "$here/data-tool-tests.sh" "$tool" "$work/tool" >"$work/tool.out" 2>&1; then
  passed=$((passed + 1))
else
  failed=$((failed + 1)); echo "FAIL: data tool tests"; sed 's/^/  | /' "$work/tool.out" | tail -30
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
