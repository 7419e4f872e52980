#!/bin/bash
# Cold start of two builds of the game side by side: run in a folder holding foresight-before
# and foresight-after (ASSETS: the assets folder); appends "name ms peak-kB" lines to cold.txt.
for i in $(seq 1 12); do
  for b in before after; do
    rm -rf ./d
    s=$(date +%s%N)
    /usr/bin/time -f "%M" -o ./m.$b ./foresight-$b --frames 1 --size 1280x720 --data-dir ./d --assets ${ASSETS:-assets} >/dev/null 2>&1
    e=$(date +%s%N)
    echo "$b $(( (e-s)/1000000 )) $(cat ./m.$b)" >> ./cold.txt
  done
done
