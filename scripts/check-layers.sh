#!/usr/bin/env bash
# Checks that every include of the game's code stays within what its layer
# may see, and that system headers stay in the two layers that may call the
# system. Usage: scripts/check-layers.sh [ROOT] (default: this checkout).
#
# The layers, each seeing only itself and what it names:
#   host/                   host/
#   game/                   game/ host/
#   platform/               platform/ host/          (never game/ or app/)
#   app/common/             app/common/ game/ host/  (the headless game: no platform/)
#   app/idle-defence/       app/idle-defence/ app/common/ game/ host/ platform/
#   app/<other tool>/       itself, app/common/ game/ host/
#   bench/                  bench/ app/common/ game/ host/ (as it links)
#   fuzz/                   fuzz/ game/ host/
# Quoted includes are named from the root ("host/system/Files.h"); one that
# names no layer (a bare "Files.h", tests/, bench/) is refused too.
# POSIX, SDL, X11 and emscripten headers belong to host/system/ and
# platform/ only (SDL, X11 and emscripten to platform/ alone). The tools that
# measure and test the game may use POSIX too: bench/, fuzz/ and
# app/idle-save-soak/, which starts and kills whole games to test saving.
# Exit 0 when all is well, 1 with one line per fault, 2 on bad usage.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
if [ ! -d "$root" ]; then
  echo "check-layers: '$root' is not a folder" >&2
  exit 2
fi
cd "$root" || exit 2

# The folders a file in `layer` may include from.
sees() {
  case $1 in
    host) echo "host" ;;
    game) echo "game host" ;;
    platform) echo "platform host" ;;
    app/common) echo "app/common game host" ;;
    app/idle-defence) echo "app/idle-defence app/common game host platform" ;;
    app/*) echo "$1 app/common game host" ;;
    bench) echo "bench app/common game host" ;;
    fuzz) echo "fuzz game host" ;;
  esac
}

# Whether a file of `layer` (at `file`) may include the system header `name`.
may_include_system() {
  local layer=$1 file=$2 name=$3
  case $name in
    SDL*|X11/*|emscripten*) [ "$layer" = platform ]; return ;;
    unistd.h|fcntl.h|sys/*|signal.h|csignal|pthread.h|time.h|limits.h|dirent.h|poll.h|termios.h|pwd.h|grp.h|dlfcn.h|sched.h|semaphore.h|spawn.h|syslog.h)
      case $file in host/system/*|platform/*|app/idle-save-soak/*|bench/*|fuzz/*) return 0 ;; esac
      return 1 ;;
  esac
  return 0
}

# An include line: its opening mark, then the name.
include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'

faults=0
fault() {
  echo "$1"
  faults=$((faults + 1))
}

while IFS= read -r -d '' file; do
  case $file in
    app/*/*) layer=$(echo "$file" | cut -d/ -f1-2) ;;
    *) layer=${file%%/*} ;;
  esac
  allowed=$(sees "$layer")
  [ -n "$allowed" ] || continue
  line=0
  while IFS= read -r text; do
    line=$((line + 1))
    [[ $text =~ $include_line ]] || continue
    name=${BASH_REMATCH[2]}
    if [ "${BASH_REMATCH[1]}" = '<' ]; then
      if ! may_include_system "$layer" "$file" "$name"; then
        case $name in
          SDL*|X11/*|emscripten*) fault "$file:$line: includes <$name>, which only platform/ may" ;;
          *) fault "$file:$line: includes <$name>, a system header only host/system/ and platform/ may use" ;;
        esac
      fi
      continue
    fi
    ok=0
    for folder in $allowed; do
      case $name in "$folder"/*) ok=1 ;; esac
    done
    [ $ok -eq 1 ] || fault "$file:$line: $layer/ includes \"$name\"; it may only include from: $allowed"
  done <"$file"
done < <(find host game platform app bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null | sort -z)

if [ $faults -gt 0 ]; then
  echo "check-layers: $faults include(s) climb out of their layer" >&2
  exit 1
fi
echo "check-layers: every include stays within its layer"
