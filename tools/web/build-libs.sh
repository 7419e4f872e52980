#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_image, SDL2_ttf with FreeType and
# HarfBuzz, SDL2_mixer, Box2D, SQLite, fmt, nlohmann-json) with Debian's emscripten, from
# Debian's own source packages, into a folder outside the source tree. Each library is
# built once; later runs reuse what is there and only build what is missing.
#
#   tools/web/build-libs.sh            # into $FORESIGHT_WEB_LIBS, default ~/.cache/foresight-web
#
# The result: $FORESIGHT_WEB_LIBS/prefix/{include,lib} (static libraries only) and a file
# $FORESIGHT_WEB_LIBS/prefix/ready once everything is there.
set -euo pipefail

out="${FORESIGHT_WEB_LIBS:-$HOME/.cache/foresight-web}"
prefix="$out/prefix"
src="$out/src"
stamps="$out/stamps"
jobs="${FORESIGHT_JOBS:-$(nproc)}"
mkdir -p "$prefix/include" "$prefix/lib" "$src" "$stamps" "$out/build"

# The toolchain, and what the SQLite and font steps run on the host.
tools=(emscripten dpkg-dev tcl python3-fonttools vorbis-tools fonts-noto-core fonts-noto-cjk cmake make)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "web libs: missing packages: ${missing[*]} (run: sudo apt-get install ${missing[*]})" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Source packages come from the same archive as the binary ones: add its deb-src twin once.
src_list=/etc/apt/sources.list.d/foresight-deb-src.sources
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "web libs: apt has no deb-src line; as root this script adds one" >&2
    exit 1
  fi
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$src_list"
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/foresight-deb-src.list
  fi
  apt-get update -q
fi

# Debian's Node modules (emscripten's JavaScript needs acorn and friends from there).
export NODE_PATH=/usr/share/nodejs
# The toolchain's prebuilt system libraries are read-only; nothing here needs others.
export EM_CACHE=/usr/share/emscripten/cache

# Unpacks Debian source package $1 under $src; prints its folder.
fetch() {
  local pkg=$1 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -q "$pkg" >&2)
    dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  fi
  [ -n "$dir" ] || { echo "web libs: cannot unpack the source of $pkg" >&2; exit 1; }
  echo "$dir"
}

# Static, optimised, installed into $prefix; finds what was built before in $prefix.
cmake_lib() {
  local name=$1 dir=$2
  shift 2
  [ -f "$stamps/$name" ] && return 0
  echo "web libs: building $name" >&2
  rm -rf "$out/build/$name"
  emcmake cmake -S "$dir" -B "$out/build/$name" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH "$@" > "$out/build/$name.log" 2>&1 \
    || { tail -30 "$out/build/$name.log" >&2; exit 1; }
  cmake --build "$out/build/$name" -j"$jobs" >> "$out/build/$name.log" 2>&1 \
    && cmake --install "$out/build/$name" >> "$out/build/$name.log" 2>&1 \
    || { tail -30 "$out/build/$name.log" >&2; exit 1; }
  touch "$stamps/$name"
}

cmake_lib sdl2 "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
cmake_lib freetype "$(fetch freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib harfbuzz "$(fetch harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_TESTS=OFF
cmake_lib sdl2_ttf "$(fetch libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
# SVG through nanosvg and PNG through stb_image, both inside SDL2_image itself.
cmake_lib sdl2_image "$(fetch libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON
# WAVE and Ogg Vorbis (stb_vorbis, inside SDL2_mixer); nothing that needs another library.
cmake_lib sdl2_mixer "$(fetch libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF
cmake_lib box2d "$(fetch box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_lib fmt "$(fetch fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF
cmake_lib nlohmann_json "$(fetch nlohmann-json3)" -DJSON_BuildTests=OFF

# SQLite's source tree makes its one-file amalgamation with host tools (tclsh); that file
# is then compiled for the browser.
if [ ! -f "$stamps/sqlite" ]; then
  echo "web libs: building sqlite" >&2
  dir=$(fetch sqlite3)
  b="$out/build/sqlite"
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$dir/configure" --disable-tcl > configure.log 2>&1 && make sqlite3.c > make.log 2>&1) \
    || { tail -30 "$b"/*.log >&2; exit 1; }
  # One tab, one process: no WAL (it needs shared memory the browser has not).
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_WAL \
    -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$b/sqlite3.h" "$prefix/include/"
  touch "$stamps/sqlite"
fi

touch "$prefix/ready"
echo "web libs: ready in $prefix"
