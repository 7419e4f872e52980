#!/usr/bin/env bash
# Stages the assets the web page preloads: the game's assets as they are, but its fonts cut
# to the characters the game's texts use (tools/web/glyphs.py), its sounds compressed and its
# JSON without the whitespace between tokens (tools/web/squeeze_json.py).
#   stage-assets.sh SOURCE_DIR OUT_DIR      -> OUT_DIR/assets, OUT_DIR/stamp
set -euo pipefail
src=$1
out=$2
tmp="$out/assets.new"
rm -rf "$tmp"
mkdir -p "$tmp"
cp -r "$src/assets/." "$tmp/"
# Scenes name their sounds by the .wav paths; SDL_mixer tells a sound's format from its
# content, so each compressed sound keeps its name and the scenes stay as they are.
for wav in "$tmp"/sounds/*.wav; do
  oggenc -Q -q 2 -o "$wav.ogg" "$wav"
  mv "$wav.ogg" "$wav"
done
/usr/bin/python3 "$src/tools/web/glyphs.py" "$src" "$tmp/fonts" >/dev/null
# The JSON is laid out one value a line for diffs; the download needs none of that.
/usr/bin/python3 "$src/tools/web/squeeze_json.py" "$tmp"
rm -rf "$out/assets"
mv "$tmp" "$out/assets"
touch "$out/stamp"
