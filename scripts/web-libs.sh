#!/usr/bin/env bash
# Builds SDL2, SDL2_image (its own stb loader, and PNG writing for the
# screenshots), SDL2_mixer (WAV only),
# SDL2_ttf and freetype for WebAssembly from Debian's own source packages,
# and GoogleTest from the sources Debian's libgtest-dev installs, as static
# libraries installed into build/web-libs/prefix. Nothing is
# downloaded but those source packages: emscripten's SDL ports would fetch
# from the internet.
#
# The result is kept: a second run whose package versions and this script are
# unchanged does nothing. `--force` rebuilds.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/web-libs
prefix=$out/prefix
jobs=${IDLE_JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

packages=(libsdl2 freetype libsdl2-image libsdl2-mixer libsdl2-ttf)

# The source versions apt would fetch now, and this script's own text, make
# the key of what is built.
versions=""
for p in "${packages[@]}"; do
  v=$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1)
  if [ -z "$v" ]; then
    echo "web-libs: no source package '$p': the apt sources need a deb-src line (scripts/deps.sh adds one)" >&2
    exit 1
  fi
  versions+="$p=$v "
done
versions+="googletest=$(dpkg-query -W -f='${Version}' libgtest-dev) "
key="$versions$(sha256sum "$0" | cut -c1-16)"
if [ "${1:-}" != "--force" ] && [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$key" ]; then
  exit 0
fi

echo "web-libs: building ${versions}for WebAssembly into $prefix"
start=$SECONDS
rm -rf "$out"
mkdir -p "$out/src" "$out/logs" "$prefix"
(cd "$out/src" && apt-get source -q "${packages[@]}" >"$out/logs/apt-get-source.log" 2>&1) || {
  echo "web-libs: apt-get source failed; see $out/logs/apt-get-source.log" >&2
  exit 1
}
src_of() { find "$out/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

# One library: configure, build and install; its output goes to a log that
# is shown when it fails.
build() {
  local name=$1 dir=$2
  shift 2
  local log=$out/logs/$name.log
  if ! {
    emcmake cmake -G Ninja -S "$dir" -B "$out/build/$name" \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" &&
      cmake --build "$out/build/$name" -j "$jobs" &&
      cmake --install "$out/build/$name"
  } >"$log" 2>&1; then
    echo "web-libs: $name failed; the end of $log:" >&2
    tail -n 30 "$log" >&2
    return 1
  fi
  echo "web-libs: $name done ($((SECONDS - start)) s)"
}

# SDL2's configure is most of the time; freetype builds beside it, the three
# that need SDL2 after it, side by side.
build sdl2 "$(src_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &
sdl_pid=$!
build freetype "$(src_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &
ft_pid=$!
wait "$sdl_pid"
wait "$ft_pid"

build sdl2_image "$(src_of libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
  -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF &
img_pid=$!
build sdl2_mixer "$(src_of libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVE=ON &
mix_pid=$!
build sdl2_ttf "$(src_of libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF &
ttf_pid=$!
# The unit tests under node; the game's code is built with exceptions on.
build googletest /usr/src/googletest -DCMAKE_CXX_FLAGS=-fexceptions &
gtest_pid=$!
wait "$img_pid"
wait "$mix_pid"
wait "$ttf_pid"
wait "$gtest_pid"

# With its stb backend SDL2_image loads PNG and JPEG itself, yet its
# installed config still looks for libpng and libjpeg: not with stb.
sed -i -e 's/\(SDL2IMAGE_\(JPG\|PNG\)\) AND NOT SDL2IMAGE_VENDORED/\1 AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
  "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"

# The game's JSON library is header-only: the web build takes Debian's
# headers from here, since adding /usr/include would bring glibc's along.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

rm -rf "$out/build" "$out/src"
echo "$key" >"$prefix/.built"
echo "web-libs: all built in $((SECONDS - start)) s"
