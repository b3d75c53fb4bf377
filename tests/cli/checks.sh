# The checks the test scripts share (the command line, the window, the
# install). Source it after setting `work` (a scratch folder); it counts into
# `passed` and `failed`.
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

verdict() {  # verdict NAME COMMAND...: the command's success is the check's
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $name"
  fi
}

ok() { passed=$((passed + 1)); }

fail() {  # fail NAME [FILE]: a failed check, with the head of FILE to say why
  failed=$((failed + 1))
  echo "FAIL: $1"
  if [ -n "${2:-}" ] && [ -f "$2" ]; then sed 's/^/  | /' "$2" | head -20; fi
}
