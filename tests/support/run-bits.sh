#!/usr/bin/env bash
# Every script of the tree that is run by its path has its run bit: one that
# lost it would fail to start, or be passed over by a caller that asks first.
# The shared checks are sourced, never run. Usage: run-bits.sh SOURCE_DIR
set -u
root=${1:?usage: run-bits.sh SOURCE_DIR}
missing=0
count=0
while IFS= read -r -d '' script; do
  count=$((count + 1))
  if [ ! -x "$script" ]; then
    echo "FAIL: ${script#"$root"/} has no run bit (chmod +x it)"
    missing=$((missing + 1))
  fi
done < <(find "$root/scripts" "$root/tests" "$root/web" "$root/.ci" -name '*.sh' ! -name checks.sh ! -path '*/node_modules/*' -print0 2>/dev/null)
if [ "$count" -eq 0 ]; then
  echo "FAIL: no script found under $root"
  exit 1
fi
echo "$((count - missing)) passed, $missing failed"
[ "$missing" -eq 0 ]
