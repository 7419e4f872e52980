#!/usr/bin/env bash
# install_test.sh BUILD_DIR: installs the built game into a temporary prefix and checks the
# layout, that the installed game plays Level 17 headless and reads the installed assets
# (not the source tree's), then makes the .deb and checks its dependencies and that the
# game unpacked from it plays too.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install test: FAILED: $*" >&2; exit 1; }
# The first error of a cmake or cpack log with what follows it (the last lines are only its
# call stack), e.g. a file that could not be copied and why.
first_error() { grep -m1 -A6 "CMake Error\|CPack Error" "$1" || tail -5 "$1"; }

# Plays Level 17 (booting through the start screen, as a player does) with the game in $1.
plays_level17() {
  local game=$1 where=$2
  (cd "$tmp" && "$game" --headless --via Start --scene Level17 --frames 600 --data-dir "$tmp/data-$where" \
      --trace "$tmp/trace-$where.jsonl") > "$tmp/out-$where.log" 2>&1 || fail "$where: the game exited with $? ($(tail -3 "$tmp/out-$where.log"))"
  grep -q '"ev":"scene".*"name":"Level17"' "$tmp/trace-$where.jsonl" || fail "$where: Level 17 never loaded"
  grep -q '"ev":"predict"' "$tmp/trace-$where.jsonl" || fail "$where: Level 17 never reached its prediction"
}

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" 2>&1 || fail "cmake --install: $(first_error "$tmp/install.log")"
for f in bin/foresight share/foresight/assets/scenes/Level17.json share/applications/io.foresight.Foresight.desktop \
         share/icons/hicolor/scalable/apps/io.foresight.Foresight.svg share/metainfo/io.foresight.Foresight.metainfo.xml; do
  [ -e "$prefix/$f" ] || fail "nothing installed at $f"
done
plays_level17 "$prefix/bin/foresight" prefix
# The installed assets, not the build's: a scene that is missing names the installed folder.
(cd "$tmp" && "$prefix/bin/foresight" --headless --scene NoSuchScene --frames 1 --data-dir "$tmp/data-missing") \
  > "$tmp/out-missing.log" 2>&1 && fail "a missing scene did not fail"
grep -q "$prefix/share/foresight/assets/scenes" "$tmp/out-missing.log" || fail "the installed game looks elsewhere: $(cat "$tmp/out-missing.log")"

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package") > "$tmp/cpack.log" 2>&1 \
  || fail "cpack: $(first_error "$tmp/cpack.log")"
deb=$(ls "$tmp"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 fonts-noto-core; do
  grep -q "$lib" <<< "$depends" || fail "the .deb does not depend on $lib: $depends"
done
dpkg-deb -x "$deb" "$tmp/root"
plays_level17 "$tmp/root/usr/bin/foresight" deb
echo "install test: installed and packaged game play Level 17 ($(basename "$deb"))"
