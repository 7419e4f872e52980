#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, runs every test, builds once more
# with clang (warnings as errors), plays the browser build in headless Chromium, then builds
# everything again under AddressSanitizer and UndefinedBehaviorSanitizer and runs every suite
# but the real-window one there (engine, game, levels, app and tools alike).
set -euo pipefail
cd "$(dirname "$0")/.."
# As root everything is installed, the browser build's libraries included (built once, into
# a folder outside the tree: several minutes the first time); otherwise the packages are
# checked and the browser test is skipped if its libraries are not there.
if [ "$(id -u)" -eq 0 ]; then ./tools/setup.sh --web; else ./tools/setup.sh; fi
jobs="$(nproc)"

# ccache, when installed, makes a rerun quick; paths are taken relative to the checkout so
# that a fresh clone reuses what an earlier one compiled.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFORESIGHT_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build -j"$jobs"
./build/foresight --check-scenes >/dev/null
# Window tests need a display; give them a virtual one.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir build --output-on-failure -j"$jobs"

# A second compiler, warnings as errors: the game, engine and tools built with clang (build
# only; the tests above already ran them).
cmake -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DFORESIGHT_WERROR=ON -DFORESIGHT_TESTS=OFF -DFORESIGHT_BENCH=OFF \
      "${launcher[@]}" >/dev/null
cmake --build build-clang -j"$jobs"

# The web build played in headless Chromium, when its libraries are there (see above).
web_libs="${FORESIGHT_WEB_LIBS:-$HOME/.cache/foresight-web}"
if [ -f "$web_libs/prefix/ready" ] && command -v chromium >/dev/null && command -v chromedriver >/dev/null; then
  FORESIGHT_JOBS="$jobs" tools/web/build.sh >/dev/null
  tests/web/browser_play.py build-web/site build/tests/web/web_button_spot build-web/shots
else
  echo "web: SKIPPED the browser test: no web libraries in $web_libs or no chromium (tools/setup.sh --web)"
fi

# Sanitizer builds trip false "maybe uninitialized" warnings in libstdc++, so no -Werror here.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DFORESIGHT_SANITIZE=ON \
      -DFORESIGHT_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1
./build-asan/foresight --check-scenes >/dev/null
# The real-window test drives a separate process through X events; it stays in the pass above.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir build-asan --output-on-failure -j"$jobs" -E '^WindowPlay'
