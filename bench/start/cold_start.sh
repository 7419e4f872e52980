#!/bin/bash
# Cold start of the game to its first presented frame beside an empty SDL program (window,
# renderer, clear, present, exit), side by side in one run: medians of RUNS alternating runs,
# fork to exit, with the software renderer and with each program's default choice; and the
# game's smallest scene (Demo) in software, which shows what the start screen's pictures cost.
#
#   xvfb-run -a -s "-screen 0 1280x720x24" bench/start/cold_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
runs=${2:-10}
source "$here/measure.sh"
game="$build/foresight --frames 1 --size 1280x720 --data-dir \$D"
empty="$build/bench/start/bench_empty_sdl"
measure "$runs" \
  empty_sw "env SDL_RENDER_DRIVER=software $empty software" \
  game_sw "env SDL_RENDER_DRIVER=software $game" \
  demo_sw "env SDL_RENDER_DRIVER=software $game --scene Demo" \
  empty_def "$empty default" \
  game_def "$game"
echo "| renderer | empty SDL program | the game (start screen) | game / empty | peak memory, empty / game |"
echo "|---|---|---|---|---|"
for r in sw def; do
  name=$([ $r = sw ] && echo "software" || echo "default")
  echo "| $name | $(value empty_$r 2) ms | $(value game_$r 2) ms | **$(ratio "$(value game_$r 2)" "$(value empty_$r 2)")×** | $(value empty_$r 3) MB / $(value game_$r 3) MB |"
done
echo
echo "The game's smallest scene (Demo), software: $(value demo_sw 2) ms, **$(ratio "$(value demo_sw 2)" "$(value empty_sw 2)")×** the empty program, $(value demo_sw 3) MB."
