#!/usr/bin/env bash
# The layer check on small trees made here: every include that climbs out of
# its layer is reported with its file and line, none that stays in is, and
# the check's exit says which it found.
# Usage: layer-tests.sh CHECKER
set -u
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../cli/checks.sh"

# FILE | INCLUDE | whether it climbs out of its layer
cases='
host/system/A.cpp|"host/scene/Scene.h"|no
host/scene/B.cpp|"game/Core/GameTrace.h"|yes
host/draw/C.h|"app/common/GameSession.h"|yes
host/ui/D.cpp|"platform/GameWindow.h"|yes
host/scene/E.cpp|<unistd.h>|yes
host/system/F.cpp|<sys/stat.h>|no
host/system/G.cpp|<SDL.h>|yes
game/Core/H.cpp|"host/system/Files.h"|no
game/Core/I.cpp|"platform/GameWindow.h"|yes
game/OutGame/J.cpp|"app/common/StateReport.h"|yes
game/OutGame/K.cpp|<fcntl.h>|yes
game/Data/L.cpp|"Local.h"|yes
platform/M.cpp|"host/draw/Camera.h"|no
platform/N.cpp|"game/Core/GameTrace.h"|yes
platform/web/O.cpp|"app/common/HeadlessRun.h"|yes
platform/P.cpp|<SDL.h>|no
app/common/Q.cpp|"game/Core/GameTrace.h"|no
app/common/R.cpp|"platform/GameWindow.h"|yes
app/common/S.cpp|"app/idle-defence/WindowRun.h"|yes
app/common/T.cpp|<signal.h>|yes
app/idle-defence/U.cpp|"platform/GameWindow.h"|no
app/idle-defence/V.cpp|"app/common/HeadlessRun.h"|no
app/idle-defence-data/W.cpp|"platform/GameWindow.h"|yes
app/idle-defence-data/X.cpp|"app/idle-defence/WindowRun.h"|yes
app/idle-save-soak/Y.cpp|<sys/wait.h>|no
bench/Z.cpp|"platform/GameWindow.h"|yes
fuzz/ZA.cpp|"app/common/GameSession.h"|yes
host/content/ZB.h|"tests/support/TestGame.h"|yes
'

tree=$work/tree
clean=$work/clean
while IFS='|' read -r file include climbs; do
  [ -n "$file" ] || continue
  mkdir -p "$tree/$(dirname "$file")"
  # Two lines above the include, so that its line number is told right.
  printf '#pragma once\n// a file of the %s layer\n#include %s\n' "${file%%/*}" "$include" >"$tree/$file"
  if [ "$climbs" = no ]; then
    mkdir -p "$clean/$(dirname "$file")"
    cp "$tree/$file" "$clean/$file"
  fi
done <<<"$cases"

check "a tree with climbing includes fails the check" 1 "$checker" "$tree"
cp "$work/out" "$work/report"
while IFS='|' read -r file include climbs; do
  [ -n "$file" ] || continue
  if [ "$climbs" = yes ]; then
    expect_in "$file including $include is reported at its line" "$work/report" "$file:3:"
  else
    verdict "$file including $include is not reported" bash -c '! grep -qF -- "$1:" "$2"' _ "$file" "$work/report"
  fi
done <<<"$cases"
verdict "the report has one line per climbing include" \
  test "$(grep -c ':3: ' "$work/report")" -eq "$(grep -c '|yes$' <<<"$cases")"

check "a tree whose includes all stay within their layers passes" 0 "$checker" "$clean"
check "a folder that does not exist is bad usage" 2 "$checker" "$work/missing"

echo "layer tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
