#!/usr/bin/env bash
# The Debian package for real: installed with apt-get, the game run headless
# from /usr/games, its desktop entry's Exec and Icon resolved, then purged and
# every file of it checked gone. It changes the machine while it runs, so it
# runs only as root where the package is not installed already, and the
# package is removed again whatever happens (scripts/test.sh runs it with
# IDLE_TEST_DPKG=1, meant for a disposable machine).
# Usage: deb-install-tests.sh PACKAGE.deb
set -u
deb=$(realpath "${1:?usage: deb-install-tests.sh PACKAGE.deb}")
if [ "$(id -u)" -ne 0 ]; then
  echo "deb-install-tests: it installs the package, so it needs root" >&2
  exit 2
fi
installed() { dpkg-query -W -f='${Status}' idle-defence 2>/dev/null | grep -q "ok installed"; }
if installed; then
  echo "deb-install-tests: idle-defence is installed already; it is left alone" >&2
  exit 2
fi
work=$(mktemp -d)
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=120)
cleanup() {
  if installed; then "${apt[@]}" remove --purge idle-defence >/dev/null 2>&1; fi
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/../cli/checks.sh"

id=org.idledefence.IdleDefence
check "the package installs" 0 "${apt[@]}" install "$deb"
dpkg -L idle-defence >"$work/files" 2>/dev/null
check "the game runs from /usr/games" 0 /usr/games/idle-defence --headless --seconds 5 --data-dir "$work/data"
entry=/usr/share/applications/$id.desktop
check "its desktop entry is valid" 0 desktop-file-validate "$entry"
verdict "its Exec is the installed game" test "$(sed -n 's/^Exec=//p' "$entry" 2>/dev/null)" = /usr/games/idle-defence
icon=$(sed -n 's/^Icon=//p' "$entry" 2>/dev/null)
verdict "its icon is installed" test -n "$icon" -a -f "/usr/share/icons/hicolor/128x128/apps/$icon.png"
check "the package is purged" 0 "${apt[@]}" remove --purge idle-defence
left=$(while read -r f; do [ -e "$f" ] && [ ! -d "$f" ] && echo "$f"; done <"$work/files")
verdict "no file of it is left${left:+: $left}" test -z "$left"
verdict "nor its data folder" test ! -e /usr/share/games/idle-defence
verdict "dpkg has forgotten it" test -z "$(dpkg-query -W -f='${Status}' idle-defence 2>/dev/null | grep -v not-installed)"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
