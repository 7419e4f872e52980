#!/usr/bin/env bash
# Makes the pictures in docs/screenshots: the window play test (window_play_test.cpp) runs on
# a virtual display and copies its start, prediction and result pictures, at 16:9
# (1280x720) and 4:3 (960x720), as <start|prediction|result>-<16x9|4x3>.png.
#   tests/e2e/screenshots.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
cmake --build "$build" --target foresight e2e_window_play_test
mkdir -p docs/screenshots
FORESIGHT_SHOTS_DIR="$PWD/docs/screenshots" \
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/tests/e2e/e2e_window_play_test"
ls -l docs/screenshots
