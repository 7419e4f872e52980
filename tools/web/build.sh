#!/usr/bin/env bash
# Builds the game for the browser into build-web/site/ (index.html, .js, .wasm, .data),
# building the libraries first when they are missing (tools/web/build-libs.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/web/build-libs.sh
export NODE_PATH=/usr/share/nodejs EM_CACHE=/usr/share/emscripten/cache
libs="${FORESIGHT_WEB_LIBS:-$HOME/.cache/foresight-web}"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DFORESIGHT_WEB_LIBS="$libs" >/dev/null
cmake --build build-web -j"${FORESIGHT_JOBS:-$(nproc)}"
echo "web: built build-web/site/index.html"
