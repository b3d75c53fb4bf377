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
passed=0
failed=0

check() {  # check NAME EXPECTED_EXIT COMMAND...
  local name=$1 want=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -eq "$want" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $name: exit $got, expected $want"
    sed 's/^/  | /' "$work/err" | head -20
  fi
}

expect_in() {  # expect_in NAME FILE TEXT
  if grep -qF -- "$3" "$2"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $1: '$3' not found in $(basename "$2")"
    sed 's/^/  | /' "$2" | head -20
  fi
}

check "help" 0 "$game" --help
expect_in "help lists --seed" "$work/out" "--seed"
check "version" 0 "$game" --version
check "unknown flag" 2 "$game" --headless --bogus
expect_in "unknown flag named" "$work/err" "unknown option '--bogus'"
check "malformed seed" 2 "$game" --headless --seed abc
check "negative frame time" 2 "$game" --headless --dt -1
check "frames and seconds" 2 "$game" --headless --frames 1 --seconds 1
check "missing value" 2 "$game" --headless --content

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
if cmp -s "$work/log1" "$work/log2"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: logs differ"; fi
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
check "unwritable log" 2 "$game" --headless --frames 1 --log /nonexistent-dir/log.txt

# The data tool has its own script.
if [ -x "$here/data-tool-tests.sh" ]; then
  if "$here/data-tool-tests.sh" "$tool" "$work/tool" >"$work/tool.out" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1)); echo "FAIL: data tool tests"; sed 's/^/  | /' "$work/tool.out" | tail -30
  fi
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
