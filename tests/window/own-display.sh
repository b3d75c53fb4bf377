#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (1280 x 1024) and exits
# with its status. The server picks a free display itself and says which once
# it takes connections: a number picked by looking for a free one (as
# `xvfb-run -a` does) can be taken at the same moment by another test's
# server, and the command would then play on a display that is not its own.
# Usage: own-display.sh COMMAND [ARG...]
set -u
[ $# -ge 1 ] || { echo "usage: own-display.sh COMMAND [ARG...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "own-display.sh: Xvfb is missing (scripts/deps.sh installs it)" >&2; exit 1; }
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.err" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "own-display.sh: Xvfb did not start" >&2
  sed 's/^/  | /' "$work/xvfb.err" >&2
  exit 1
fi
DISPLAY=:$(head -n 1 "$work/display") "$@"
