#!/usr/bin/env bash
# Measures the balance of a content folder with the real game, headless:
#  - a player who buys the cheapest stat whenever one is affordable
#    (--auto-buy cheapest): game minutes to reach waves 10, 20 and 30, and how
#    long wave 10 holds them up;
#  - a player who buys nothing: the first wave lost;
#  - the offline reward of eight hours away at the wave-10 wall (the cheapest
#    buyer's save as wave 10 starts), and how many stat levels it buys.
# Usage: scripts/balance.sh [CONTENT_DIR] [SEED]   (default: content/, seed 1)
# Needs a release build (cmake --preset release && cmake --build --preset release).
set -euo pipefail
cd "$(dirname "$0")/.."
content=${1:-content}
seed=${2:-1}
game=build/release/idle-defence
[ -x "$game" ] || { echo "balance: build the release preset first ($game is missing)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=2026-01-01T00:00:00Z
run() { "$game" --headless --content "$content" --seed "$seed" "$@" >/dev/null; }

# The first game minute at which each wave (as shown) starts, from a trace.
firsts() {
  python3 - "$1" <<'PY'
import json, sys
first = {}
for line in open(sys.argv[1]):
    if '"wave-started"' in line:
        e = json.loads(line)
        first.setdefault(e["shown"], e["time"] / 60)
print(json.dumps(first))
PY
}

echo "balance: cheapest-stat buyer, 150 game minutes..." >&2
run --seconds 9000 --auto-buy cheapest --data-dir "$work/buyer" --now "$start" --trace "$work/buyer.jsonl"
buyer=$(firsts "$work/buyer.jsonl")

echo "balance: buying nothing, 30 game minutes..." >&2
run --seconds 1800 --data-dir "$work/idle" --now "$start" --trace "$work/idle.jsonl"

echo "balance: eight hours away at the wave-10 wall..." >&2
# Stopped just after wave 10 starts: the save then holds the last cleared wave 9.
at10=$(python3 -c 'import json, sys; print(json.loads(sys.argv[1]).get("10", -1) * 60 + 1)' "$buyer")
if python3 -c 'import sys; sys.exit(float(sys.argv[1]) <= 0)' "$at10"; then
  run --seconds "$at10" --auto-buy cheapest --data-dir "$work/away" --now "$start" --state "$work/left.json"
  back=$(python3 - "$work/away/saves/saveTime.json" <<'PY'
import datetime, json, sys
ticks = json.load(open(sys.argv[1]))["value"] - 116444736000000000 + 8 * 3600 * 10**7
when = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=ticks // 10**7)
print(when.strftime("%Y-%m-%dT%H:%M:%S") + ".%07dZ" % (ticks % 10**7))
PY
)
  # One purchase a frame, and in one game second of the restarted wave no
  # enemy has reached the gun: what is bought is bought with the reward.
  run --frames 60 --auto-buy cheapest --data-dir "$work/away" --now "$back" --trace "$work/back.jsonl" \
    --state "$work/back.json"
fi

python3 - "$buyer" "$work/idle.jsonl" "$work/back.jsonl" "$work/left.json" <<'PY'
import json, os, sys
first = {int(k): v for k, v in json.loads(sys.argv[1]).items()}
def at(w):
    return f"{first[w]:.1f} min" if w in first else "not within 150 min"
print("Cheapest-stat buyer (--auto-buy cheapest):")
for w in (10, 20, 30):
    print(f"  wave {w} reached after {at(w)}")
if 10 in first and 11 in first:
    print(f"  wave 10 held the buyer {first[11] - first[10]:.1f} min")
print(f"  furthest wave reached in 150 min: {max(first)}")
lost = [json.loads(l) for l in open(sys.argv[2]) if '"wave-lost"' in l]
print("Buying nothing:")
print(f"  first wave lost: wave {lost[0]['shown']} after {lost[0]['time'] / 60:.1f} min" if lost
      else "  no wave lost in 30 min")
if os.path.exists(sys.argv[3]):
    trace = [json.loads(l) for l in open(sys.argv[3])]
    reward = next(e for e in trace if e["event"] == "offline-reward")
    bought = sum(e["event"] == "purchase-made" for e in trace)
    left = json.load(open(sys.argv[4]))
    print(f"Eight hours away at wave 10 (last cleared wave {left['ClearedWave'] + 1}):")
    print(f"  {reward['perMinute']:g} coins a minute, {reward['coins']:g} for {reward['minutes']} minutes,"
          f" which buy {bought} stat levels (cheapest first; {left['Coin']:g} coins were left before)")
PY
