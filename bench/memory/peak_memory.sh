#!/bin/bash
# Peak resident set (VmHWM, from /usr/bin/time) of the headless runner drawing every frame
# with the real renderer (--render) at 1920x1080: each level played alone from the start
# screen through its prediction (the first card, a second after the panel opens) to its
# result, then a session of 30 levels in the players' order (play list 1 through, then the
# start of list 2), each level's result followed by "next level". Both renderers: SDL's
# software one (the game's own choice on a machine without a graphics device) and OpenGL.
#
#   xvfb-run -a -s "-screen 0 1920x1080x24" bench/memory/peak_memory.sh [BUILD_DIR] [LEVELS] [JOBS] [RENDERERS]
# LEVELS: "all" (default: every level scene), e.g. "6 15 19", or "none" (the session only).
# RENDERERS: "software opengl" (default), or one of them. SESSION=no: the levels only.
# A level whose script cannot open a prediction (the empty level) is played for a fixed 62 s.
# The sessions are started first: the OpenGL one plays about four times slower than the rest.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
levels=${2:-all}
jobs=${3:-4}
drivers=${4:-software opengl}
work=$(mktemp -d)
data="$here/../../assets/data/Data_Level.json"
session=${SESSION:-yes}
[ "$levels" = all ] && levels=$(ls "$here/../../assets/scenes" | sed -n 's/^Level\([0-9]*\)\.json$/\1/p' | sort -n)
[ "$levels" = none ] && levels=""

cat > "$work/level.txt" <<'S'
until predict open=true within 240
wait 1
tap btn_Happy
until result within 120
wait 2
S
echo "wait 62" > "$work/empty.txt"
# Only the empty level's script offers neither level callback (Level 3 offers the result's
# alone and opens its prediction itself).
predicts() { ! grep -q 'Callbacks::Neither' "$here/../../game/levels/level$1/Level$1.cpp" 2>/dev/null; }
python3 - "$data" > "$work/session.txt" <<'P'
import json, sys
d = json.load(open(sys.argv[1]))
order = d["list_Level_1"] + d["list_Level_2"]
print("wait 0.5\ntap btn_Play")
# The wrong card every time, so that the rate prompt (offered after a right one) never opens.
for n in order[:30]:
    wrong = 3 - d["list_Result"][n - 1]
    print(f"until scene name=Level{n} within 10\nuntil predict open=true within 240\nwait 1\nkey {wrong}\n"
          "until result within 120\nwait 1.5\ntap btn_Next")
print("until scene within 10\nwait 0.5")
P

one() {  # renderer name args...
  local drv=$1 name=$2; shift 2
  mkdir -p "$work/$drv-$name"
  if SDL_RENDER_DRIVER=$drv /usr/bin/time -f "%M %e" -o "$work/$drv-$name/m" "$build/foresight" --headless --render \
      --size 1920x1080 --ads never --lang en --data-dir "$work/$drv-$name" "$@" >"$work/$drv-$name/out" 2>&1; then
    echo "$drv $name $(cat "$work/$drv-$name/m")"
  else
    echo "$drv $name failed $(tail -1 "$work/$drv-$name/out")"
  fi
}
export -f one; export work build
{
  if [ "$session" != no ]; then
    for drv in $drivers; do echo "$drv session --script $work/session.txt"; done
  fi
  for drv in $drivers; do
    for n in $levels; do
      script=$(predicts "$n" && echo level.txt || echo empty.txt)
      echo "$drv Level$n --via Start --scene Level$n --script $work/$script"
    done
  done
} | xargs -P "$jobs" -L 1 bash -c 'one "$@"' _ > "$work/all.txt"

mb() {  # "failed", "–" (not run) or the figure in MB
  case "$1" in failed) echo failed ;; "") echo "–" ;; *) awk -v k="$1" 'BEGIN {printf "%.0f MB", k / 1024}' ;; esac
}
[ -n "${RAW:-}" ] && cp "$work/all.txt" "$RAW"  # the lines as measured: renderer, scene, KB, seconds
echo "| scene | software | OpenGL |"
echo "|---|---|---|"
rows=$levels; [ "$session" != no ] && rows="$rows session"
for n in $rows; do
  name=$([ $n = session ] && echo session || echo Level$n)
  s=$(awk -v n=$name '$1 == "software" && $2 == n {print $3}' "$work/all.txt")
  o=$(awk -v n=$name '$1 == "opengl" && $2 == n {print $3}' "$work/all.txt")
  if [ $n = session ]; then label="**30-level session**"
  elif predicts "$n"; then label="Level $n"
  else label="Level $n (no prediction: 62 s)"; fi
  echo "| $label | $(mb "$s") | $(mb "$o") |"
done
echo
for drv in $drivers; do
  awk -v d=$drv -v limit=$((150 * 1024)) '$1 == d && $2 != "session" && $3 != "failed" {n++; if ($3 <= limit) w++}
    END {printf "%s: %d of %d levels within 150 MB.\n", d, w, n}' "$work/all.txt"
done
rm -rf "$work"
