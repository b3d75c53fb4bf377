#!/usr/bin/env bash
# Builds the game for the browser (build/web/site/) with Debian's emscripten,
# against SDL and its libraries built from Debian's own source packages
# (scripts/web-libs.sh, kept in build/web-libs/ once built).
#
#   ./scripts/web.sh                 build, and say where the page is
#   ./scripts/web.sh --serve [PORT]  build, then serve it on 127.0.0.1 (port 8080 unless given)
#   ./scripts/web.sh --all           build the node programs and tests too
#   ./scripts/web.sh --test          build all the web tests need (the native game they compare
#                                    with, puppeteer-core from npm) and run them (scripts/test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
test=0
port=8080
targets=(--target idle-defence idle-web-page)
case "${1:-}" in
  "") ;;
  --serve)
    serve=1
    if [ $# -ge 2 ]; then port=$2; fi
    if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -gt 65535 ]; then
      echo "web.sh: the port '$port' must be a number from 0 to 65535" >&2
      exit 2
    fi
    ;;
  --all) targets=() ;;
  --test)
    targets=()
    test=1
    ;;
  *)
    echo "usage: $0 [--serve [PORT] | --all | --test]" >&2
    exit 2
    ;;
esac
jobs=${IDLE_JOBS:-$(nproc)}
export IDLE_JOBS=$jobs NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
./scripts/deps.sh
./scripts/web-libs.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" "${targets[@]}"
site=build/web/site
echo "web build in $site/:"
for f in "$site"/idle-defence.*.wasm "$site"/idle-defence.*.js "$site"/idle-defence.*.data "$site"/index.html; do
  printf '  %-32s %9d bytes, %9d with brotli\n' "${f##*/}" "$(wc -c <"$f")" "$(wc -c <"$f.br")"
done
if [ "$test" -eq 1 ]; then
  # web.same-as-native plays against the native game: without it the test would be skipped.
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target idle-defence
  # The browser test's puppeteer-core, as the lock file pins it; installed again only when the lock changes.
  if [ ! -f web/test/node_modules/.package-lock.json ] ||
    ! cmp -s web/test/package-lock.json web/test/node_modules/.idle-installed-lock; then
    (cd web/test && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.idle-installed-lock)
  fi
  status=0
  ctest --preset web -j "$(( jobs < 4 ? jobs : 4 ))" || status=$?
  echo "The page in headless Chromium:"
  grep -E '^(load|play|hidden|visit|offline|bench|benchmark):' build/web/Testing/Temporary/LastTest.log || true
  exit "$status"
fi
if [ "$serve" -eq 1 ]; then
  exec python3 web/serve.py "$site" "$port"
fi
echo "serve it with: ./scripts/web.sh --serve [PORT]"
