#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, runs every test, then runs the
# engine tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFORESIGHT_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
./build/foresight --check-scenes >/dev/null
# Window tests need a display; give them a virtual one.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir build --output-on-failure -j"$jobs"

# Sanitizer builds trip false "maybe uninitialized" warnings in libstdc++, so no -Werror here.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DFORESIGHT_SANITIZE=ON \
      -DFORESIGHT_BENCH=OFF >/dev/null
# Only the engine's test executables: the sanitizer pass is about the engine.
engine_tests=$(grep -ho 'foresight_test([a-z_0-9]*' tests/engine/*/CMakeLists.txt | sed 's/foresight_test(//')
cmake --build build-asan -j"$jobs" --target $engine_tests
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir build-asan --output-on-failure -j"$jobs" -L engine
