#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing:
#
#   scripts/deps.sh play   what building and playing the game needs (scripts/run.sh)
#   scripts/deps.sh        that and what the tests need: the test libraries,
#                          clang and its sanitizer runtime, the virtual display
#                          and its tools, the web toolchain and the browser, and
#                          the packaging tools (scripts/test.sh and the others)
#
# The web build also needs Debian's source packages of SDL and its
# libraries (scripts/web-libs.sh): a deb-src line for them is added when the
# apt sources have none.
set -euo pipefail
case "${1:-all}" in
  play) all=0 ;;
  all) all=1 ;;
  *)
    echo "usage: $0 [play]" >&2
    exit 2
    ;;
esac
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libx11-dev
  nlohmann-json3-dev fonts-dejavu-core
)
if [ "$all" -eq 1 ]; then
  packages+=(
    clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
    xvfb xauth xdotool imagemagick python3
    emscripten binaryen chromium python3-fonttools
    dpkg-dev file desktop-file-utils appstream
  )
  # npm comes with some builds of nodejs and is a package of its own in Debian's.
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
sources=/etc/apt/sources.list.d/idle-defence-src.list
need_sources=0
if [ "$all" -eq 1 ] && ! grep -rqs -E '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_sources=1
fi
if [ ${#missing[@]} -eq 0 ] && [ "$need_sources" -eq 0 ]; then
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ "$need_sources" -eq 1 ]; then
  # The same archives and suites as the machine's own binary packages.
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  lines=$(
    sed -n -E "s/^[[:space:]]*deb[[:space:]]+(.*[[:space:]]$codename[^[:space:]]*[[:space:]].*)/deb-src \1/p" \
      /etc/apt/sources.list 2>/dev/null || true
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      # Each deb822 stanza of this release, written as one-line deb-src entries.
      awk -v codename="$codename" '
        function flush(  n, m, i, j, u, s, opt) {
          if (types ~ /(^| )deb( |$)/ && uris != "" && suites != "") {
            n = split(uris, u, " "); m = split(suites, s, " ")
            opt = signed != "" ? "[signed-by=" signed "] " : ""
            for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
              if (index(s[j], codename) == 1) print "deb-src " opt u[i] " " s[j] " " comps
          }
          types = uris = suites = comps = signed = ""
        }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        { key = $1; sub(/:$/, "", key); $1 = ""; sub(/^ /, "") }
        key == "Types" { types = $0 }
        key == "URIs" { uris = $0 }
        key == "Suites" { suites = $0 }
        key == "Components" { comps = $0 }
        key == "Signed-By" { signed = $0 }
        END { flush() }' "$f"
    done
  )
  if [ -z "$lines" ]; then
    echo "deps.sh: no apt source for $codename to take the source packages from; add a deb-src line by hand" >&2
    exit 1
  fi
  echo "Adding the source packages of the machine's own archives: $sources"
  printf '%s\n' "$lines" | $sudo tee "$sources" >/dev/null
fi
[ ${#missing[@]} -gt 0 ] && echo "Installing: ${missing[*]}"
$sudo apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
