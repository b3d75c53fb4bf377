#!/usr/bin/env bash
# One hour of seeded headless play (buying the cheapest upgrade whenever it
# can) by the native game and by the web build under node: the state
# report, every event of the trace and the save files must be the same
# bytes.
# Usage: same-as-native.sh NATIVE_GAME NODE_GAME CONTENT_DIR
set -u
native=$1
web=$2
content=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=(--headless --content "$content" --seed 7 --seconds 3600 --auto-buy cheapest --now 2026-01-01T00:00:00Z)
passed=0
failed=0
# Both play in the same data folder, one after the other: the trace names its path.
"$native" "${run[@]}" --data-dir "$work/data" --state "$work/native.json" --trace "$work/native.trace" \
  >"$work/native.out" 2>"$work/native.err" || { echo "FAIL: the native game exited $?"; cat "$work/native.err"; exit 1; }
mv "$work/data" "$work/native"
node "$web" "${run[@]}" --data-dir "$work/data" --state "$work/node.json" --trace "$work/node.trace" \
  >"$work/node.out" 2>"$work/node.err" || { echo "FAIL: the web build under node exited $?"; cat "$work/node.err"; exit 1; }
mv "$work/data" "$work/node"
same() {  # same NAME FILE_A FILE_B
  if cmp -s "$2" "$3"; then
    passed=$((passed + 1))
    echo "ok   $1 ($(wc -c <"$2") bytes)"
  else
    failed=$((failed + 1))
    echo "FAIL $1 differs:"
    diff <(tr ',' '\n' <"$2") <(tr ',' '\n' <"$3") | head -20
  fi
}
same "the summary line" "$work/native.out" "$work/node.out"
same "the state report" "$work/native.json" "$work/node.json"
same "the trace of every event" "$work/native.trace" "$work/node.trace"
same "the save data" "$work/native/saves/saveData.json" "$work/node/saves/saveData.json"
same "the save time" "$work/native/saves/saveTime.json" "$work/node/saves/saveTime.json"
cat "$work/native.out"
echo "same as native: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
