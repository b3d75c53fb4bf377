#!/usr/bin/env bash
# End-to-end checks of the data tool: exit codes, messages and the rewritten
# files. Usage: data-tool-tests.sh PATH-TO-idle-defence-data SCRATCH-DIR
set -u

tool=${1:?usage: data-tool-tests.sh PATH-TO-idle-defence-data SCRATCH-DIR}
scratch=${2:?usage: data-tool-tests.sh PATH-TO-idle-defence-data SCRATCH-DIR}
fixtures="$(cd "$(dirname "$0")/../fixtures" && pwd)"
work="$scratch/data-tool"
rm -rf "$work"
mkdir -p "$work"

failures=0
checks=0
out="$work/.stdout"
err="$work/.stderr"

fail() {
    echo "FAIL: $*" >&2
    echo "  stdout: $(cat "$out" 2>/dev/null)" >&2
    echo "  stderr: $(cat "$err" 2>/dev/null)" >&2
    failures=$((failures + 1))
}

# run EXPECTED-EXIT-CODE ARGS...: runs the tool and checks its exit code.
run() {
    local expected=$1
    shift
    checks=$((checks + 1))
    "$tool" "$@" >"$out" 2>"$err"
    local code=$?
    [ "$code" -eq "$expected" ] || fail "'$*' exited $code, expected $expected"
}

expect_out() { grep -qF -- "$1" "$out" || fail "stdout lacks '$1'"; }
expect_err() { grep -qF -- "$1" "$err" || fail "stderr lacks '$1'"; }
same_file() { cmp -s "$1" "$2" || fail "$1 changed"; }
count() { grep -o -- "$2" "$1" | wc -l | tr -d ' '; }

# A wave table of 10 records that appends 5 at a time.
waves="$work/waves.json"
{
    echo '{ "waveDatas": ['
    for i in 0 1 2 3 4 5 6 7 8 9; do
        sep=','
        [ "$i" -eq 9 ] && sep=''
        echo "  { \"enemyWave\": [ { \"Type\": \"Enemy1\", \"cycle\": 2.0, \"Number\": 1 } ], \"hpMultiplier\": 1.0, \"goldMultiplier\": 2.0, \"timeLimit\": 60.0 }$sep"
    done
    echo '], "endHPMultiplier": 1.1, "endGoldMultiplier": 1.05, "makeDataNumber": 5, "useAddStat": false,'
    echo '   "makeDataHpAdd": 0.0, "makeDataHpMultiple": 1.5, "useAddGold": false, "makeDataGoldAdd": 0.0, "makeDataGoldMultiple": 1.25 }'
} >"$waves"

# --- help, version, bad commands ---
run 0 --help
expect_out "make-datas FILE"
run 0 --version
expect_out "idle-defence-data "
run 2
expect_err "usage:"
run 2 x
expect_err "unknown command 'x'"
run 2 make-datas
expect_err "make-datas needs exactly one FILE"
run 2 make-datas "$work/missing.json"
expect_err "missing.json': No such file or directory"

# --- make-datas, then delete-datas brings the same records back ---
run 0 make-datas "$waves"
expect_out "waves.json: 5 records appended (now 15)"
[ "$(count "$waves" '"enemyWave"')" -eq 15 ] || fail "waves.json does not hold 15 records"
# Factors compound and round: 1.5, 2.25, 3.38 (2 decimals); gold 2 -> 2.5 -> 2 (ties to even).
grep -qF '"hpMultiplier": 3.38' "$waves" || fail "third generated record is not 3.38"
cp "$waves" "$work/after-make.json"
run 0 delete-datas "$waves"
expect_out "waves.json: 5 records removed (now 10)"
run 0 make-datas "$waves"
same_file "$work/after-make.json" "$waves"
ls -A "$work" | grep -q '\.tmp-' && fail "a temporary file was left behind"

run 0 make-copy-of-last "$waves"
expect_out "waves.json: 1 record appended (now 16)"

# --- refusals leave the file untouched ---
short="$work/short-bosses.json"
cat >"$short" <<'EOF'
{ "waveDatas": [
  { "enemyWave": [ { "Type": "Boss1", "cycle": 20.0, "Number": 1 } ], "hpMultiplier": 3.0, "goldMultiplier": 3.0, "timeLimit": 60.0 },
  { "enemyWave": [ { "Type": "Boss2", "cycle": 20.0, "Number": 1 } ], "hpMultiplier": 3.0, "goldMultiplier": 3.0, "timeLimit": 60.0 },
  { "enemyWave": [ { "Type": "Boss3", "cycle": 20.0, "Number": 1 } ], "hpMultiplier": 3.0, "goldMultiplier": 3.0, "timeLimit": 60.0 }
], "makeDataNumber": 10 }
EOF
cp "$short" "$work/short-before.json"
run 2 delete-datas "$short"
expect_err "cannot delete 10 rows: the table holds only 3"
same_file "$work/short-before.json" "$short"

# The boss table is told apart from the wave table by its keys: generated
# boss records have their factors zeroed.
run 0 make-datas "$short"
expect_out "short-bosses.json: 10 records appended (now 13)"
[ "$(count "$short" '"hpMultiplier": 0.0')" -eq 10 ] || fail "generated boss records keep their factors"
[ "$(count "$short" '"Boss3"')" -eq 11 ] || fail "generated boss records do not copy the last lines"

empty="$work/empty-stat.json"
cat >"$empty" <<'EOF'
{ "statName": "Attack", "type": "AttackLevel", "statUI": "ui/a.png", "statDatas": [], "statAdd": 1.0,
  "goldMultiplier": 1.2, "hasEnd": false, "makeDataNumber": 3, "useAddStat": false, "makeDataStatAdd": 0.0,
  "makeDataStatMultiple": 1.3, "useAddGold": false, "makeDataGoldAdd": 0.0, "makeDataGoldMultiple": 2.0 }
EOF
cp "$empty" "$work/empty-before.json"
run 2 make-datas "$empty"
expect_err "cannot make rows: the table has no rows to copy"
same_file "$work/empty-before.json" "$empty"
run 2 make-copy-of-last "$empty"
expect_err "make-copy-of-last works on wave and boss tables only"
same_file "$work/empty-before.json" "$empty"

# A stat table with one row: 5 x 1.3 is 6.5 and goes to 6; costs double.
stat="$work/attack.json"
sed 's/"statDatas": \[\]/"statDatas": [ { "level": 0, "Stat": 5.0, "NeedGold": 10.0 } ]/' "$empty" >"$stat"
run 0 make-datas "$stat"
expect_out "attack.json: 3 rows appended (now 4)"
grep -qF '{ "level": 1, "Stat": 6.0, "NeedGold": 20.0 }' "$stat" || fail "first generated stat row is wrong"
grep -qF '{ "level": 3, "Stat": 10.0, "NeedGold": 80.0 }' "$stat" || fail "last generated stat row is wrong"

# --- bad files name the field and are not rewritten ---
bad="$work/bad-waves.json"
sed 's/"cycle": 2.0/"cycle": "fast"/' "$work/after-make.json" >"$bad"
cp "$bad" "$work/bad-before.json"
run 2 make-datas "$bad"
expect_err "bad-waves.json: waveDatas[0].enemyWave[0].cycle: must be a number"
same_file "$work/bad-before.json" "$bad"

printf 'not json' >"$work/garbage.json"
run 2 make-datas "$work/garbage.json"
expect_err "garbage.json: not valid JSON"
: >"$work/blank.json"
run 2 delete-datas "$work/blank.json"
expect_err "blank.json: the file is empty"
echo '{ "gunData": [] }' >"$work/guns.json"
run 2 make-datas "$work/guns.json"
expect_err "cannot tell the table kind"

# --- validate ---
run 0 validate --content "$fixtures/tables-small"
expect_out "content OK"
cp -r "$fixtures/tables-small" "$work/content"
sed 's/"cycle": 2.0/"cycle": 0/' "$fixtures/tables-small/tables/waves.json" >"$work/content/tables/waves.json"
run 2 validate --content "$work/content"
expect_err "waves.json: waveDatas[0].enemyWave[0].cycle: must be greater than 0"
run 2 validate --content "$work/nowhere"
expect_err "guns.json': No such file or directory"
run 2 validate --bogus
expect_err "unknown argument '--bogus'"

echo "data tool: $checks runs, $failures failures"
[ "$failures" -eq 0 ]
