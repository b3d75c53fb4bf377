#!/usr/bin/env bash
# The installed game end to end: `cmake --install` into a scratch prefix whose
# name needs quoting, the game run headless from there, again after the
# prefix is moved and through a link, its desktop entry, icon and
# software-centre data checked, and the Debian package built and read (never
# installed here). The build folder's own programs find their content too.
# Usage: install-tests.sh BUILD_DIR CONTENT_DIR VERSION CMAKE CPACK
set -u
build=$(cd "$1" && pwd)
content=$(cd "$2" && pwd)
version=$3
cmake=$4
cpack=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../cli/checks.sh"

id=org.idledefence.IdleDefence
prefix="$work/pre fix \$1"
check "install" 0 "$cmake" --install "$build" --prefix "$prefix"
game="$prefix/games/idle-defence"
data="$prefix/share/games/idle-defence/content"

# Exactly the game, its content and its desktop files: no tests, benchmarks or tools.
(cd "$prefix" && find . -path ./share/games/idle-defence/content -prune -o -type f -print | sort) >"$work/files"
cat >"$work/expected" <<LIST
./games/idle-defence
./share/applications/$id.desktop
./share/icons/hicolor/128x128/apps/$id.png
./share/icons/hicolor/256x256/apps/$id.png
./share/icons/hicolor/64x64/apps/$id.png
./share/metainfo/$id.metainfo.xml
LIST
verdict "only the game and its desktop files are installed" diff "$work/expected" "$work/files"
verdict "the content is installed whole, without the designers' notes" \
  diff -r --exclude='*.md' "$content" "$data"
verdict "no notes among the installed content" test -z "$(find "$data" -name '*.md')"

# From another folder, with nothing of the build's around it.
headless=(--headless --seconds 5 --seed 3 --now 2026-06-01T12:00:00Z)
cd "$work"
check "the installed game tells its version" 0 "$game" --version
expect_in "the project's" "$work/out" "idle-defence $version"
check "the installed game runs" 0 "$game" "${headless[@]}" --data-dir "$work/d1" --state "$work/s1.json"
moved="$work/moved"
mv "$prefix" "$moved"
check "the moved prefix runs alike" 0 "$moved/games/idle-defence" "${headless[@]}" --data-dir "$work/d2" \
  --state "$work/s2.json"
verdict "the same game in both places" cmp "$work/s1.json" "$work/s2.json"
expect_in "a wave was played" "$work/s2.json" '"CurrentWave": 1'
# Started through a link elsewhere, as from a folder on the PATH.
ln -s "$moved/games/idle-defence" "$work/linked-game"
check "a link to the game runs it with its content" 0 "$work/linked-game" "${headless[@]}" --data-dir "$work/d6"
mv "$moved/share/games/idle-defence/content/scene.json" "$work/scene.json"
check "a broken install is told" 2 "$moved/games/idle-defence" "${headless[@]}" --data-dir "$work/d3"
expect_in "naming its own content" "$work/err" "$moved/share/games/idle-defence/content/scene.json"
mv "$work/scene.json" "$moved/share/games/idle-defence/content/scene.json"
mkdir "$work/alone"
cp "$moved/games/idle-defence" "$work/alone/"
check "a program without content says how to name one" 2 "$work/alone/idle-defence" "${headless[@]}" \
  --data-dir "$work/d4"
expect_in "--content is the way" "$work/err" "name one with --content DIR"
check "--content still wins" 0 "$work/alone/idle-defence" "${headless[@]}" \
  --content "$moved/share/games/idle-defence/content" --data-dir "$work/d5"
mv "$moved" "$prefix"

# In the build folder itself, the programs find the content through the link beside them.
check "the build's data tool validates the game's own content" 0 "$build/idle-defence-data" validate
expect_in "the content beside it" "$work/out" "$build/content: content OK"
check "the build's game runs without --content" 0 "$build/idle-defence" "${headless[@]}" --data-dir "$work/d7"

# The desktop entry starts the installed game by its path and names an icon
# that is installed.
entry="$prefix/share/applications/$id.desktop"
check "the desktop entry is valid" 0 desktop-file-validate "$entry"
# Its Exec unescaped as a launcher does: the value's "\\", then the quoting.
exec_path=$(python3 - "$entry" <<'PY'
import re, sys
line = next(l for l in open(sys.argv[1], encoding="utf-8") if l.startswith("Exec="))
value = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(m.group(1), m.group(1)),
               line[5:].rstrip("\n"))
if value.startswith('"'):
    value = re.sub(r'\\(["`$\\])', r"\1", value[1:value.rindex('"')])
print(value)
PY
)
verdict "its Exec is the installed game" test "$exec_path" = "$prefix/games/idle-defence"
icon=$(sed -n 's/^Icon=//p' "$entry")
verdict "its icon is installed at every size" test "$(ls "$prefix"/share/icons/hicolor/*/apps/"$icon".png | wc -l)" -eq 3
for size in 64 128 256; do
  expect_in "the ${size}px icon is a ${size}x${size} PNG" <(file "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png") \
    "PNG image data, $size x $size"
done
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
check "the software-centre data is valid" 0 appstreamcli validate --no-net "$metainfo"
expect_in "it launches the desktop entry" "$metainfo" "<launchable type=\"desktop-id\">$id.desktop</launchable>"
expect_in "its latest release is this version" <(grep -m1 '<release ' "$metainfo") "version=\"$version\""

# The package: its fields and what it puts where.
check "the package builds" 0 "$cpack" --config "$build/CPackConfig.cmake" -B "$work/package"
deb=$(ls "$work"/package/*.deb 2>/dev/null | head -n 1)
if [ -n "$deb" ]; then
  dpkg-deb -f "$deb" >"$work/control"
  for field in "Package: idle-defence" "Version: $version" "Section: games" "Maintainer: " "Depends: " \
    "fonts-dejavu-core" "libsdl2-2.0-0" "libsdl2-ttf-2.0-0"; do
    expect_in "control: $field" "$work/control" "$field"
  done
  dpkg-deb -c "$deb" >"$work/listing"
  awk '{print $NF}' "$work/listing" >"$work/contents"
  verdict "every file of the package is root's" test "$(awk '{print $2}' "$work/listing" | sort -u)" = root/root
  for path in ./usr/games/idle-defence ./usr/share/games/idle-defence/content/scene.json \
    ./usr/share/games/idle-defence/content/window.json "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" "./usr/share/icons/hicolor/128x128/apps/$id.png"; do
    verdict "the package holds $path" grep -qxF "$path" "$work/contents"
  done
  verdict "the package holds no tests or tools" test -z "$(grep -E 'idle-tests|bench|idle-defence-data|idle-save-soak|\.md$' "$work/contents")"
  dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/applications/$id.desktop" >"$work/deb.desktop"
  expect_in "the package's entry starts /usr/games/idle-defence" "$work/deb.desktop" "Exec=/usr/games/idle-defence"
  expect_in "the packaged game is stripped" <(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/games/idle-defence | file -) \
    ", stripped"
else
  failed=$((failed + 1)); echo "FAIL: no package in $work/package"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
