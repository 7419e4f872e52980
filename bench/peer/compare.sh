#!/bin/bash
# The game's smallest scene (Demo: a ball sprite, a text and a button) beside the peer
# engine's smallest 2D scene (this folder: one sprite), side by side in one run: cold start to
# the first frame and peak memory, medians of RUNS alternating runs, fork to exit.
# Windowed: the game in a window, the peer's runner (OpenGL, on the CPU under Xvfb).
# Headless: the game's headless runner, one frame; the peer's server build, one frame.
#
#   xvfb-run -a -s "-screen 0 1280x720x24" bench/peer/compare.sh [BUILD_DIR] [RUNS]
# Needs Debian's godot3-runner and godot3-server packages.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
runs=${2:-10}
source "$here/../start/measure.sh"
for p in godot3-runner godot3-server; do
  command -v $p >/dev/null || { echo "$p is not installed (apt-get install $p)" >&2; exit 1; }
done
game="$build/foresight --data-dir \$D --size 1280x720"
measure "$runs" \
  game_win "$game --frames 1 --scene Demo" \
  peer_win "godot3-runner --path $here" \
  game_start "$game --frames 1" \
  game_head "$game --headless --frames 1 --scene Demo" \
  peer_head "godot3-server --path $here"
echo "| what | the game | the peer | game / peer |"
echo "|---|---|---|---|"
row() { echo "| $1 | $(value $2 $4) $5 | $(value $3 $4) $5 | **$(ratio "$(value $2 $4)" "$(value $3 $4)")×** |"; }
row "cold start to the first frame, windowed" game_win peer_win 2 ms
row "peak memory, windowed" game_win peer_win 3 MB
row "cold start, headless" game_head peer_head 2 ms
row "peak memory, headless" game_head peer_head 3 MB
row "cold start, windowed, the game's start screen" game_start peer_win 2 ms
row "peak memory, windowed, the game's start screen" game_start peer_win 3 MB
