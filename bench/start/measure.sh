# Shared by the start-up benchmarks: runs commands in turn, times each run from fork to exit
# and takes its peak resident set from /usr/bin/time; prints medians. Sourced, not run.
#
#   measure RUNS NAME1 'CMD1' NAME2 'CMD2' ...   -> lines "NAME median_ms peak_MB" in $OUT
# Each run gets a fresh, empty folder in $FRESH (the game's data folder, the peer's HOME).

FRESH=${FRESH:-$(mktemp -d)}
OUT=${OUT:-$(mktemp)}

median() { sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

measure() {
  local runs=$1; shift
  local names=() cmds=() i r
  while [ $# -gt 1 ]; do names+=("$1"); cmds+=("$2"); shift 2; done
  local raw; raw=$(mktemp)
  # Alternating, so that the machine's load falls on every command alike.
  for r in $(seq 1 "$runs"); do
    for i in "${!names[@]}"; do
      rm -rf "$FRESH/d"; mkdir -p "$FRESH/d"
      local s e
      s=$(date +%s%N)
      HOME="$FRESH/d" D="$FRESH/d" /usr/bin/time -f "%M" -o "$FRESH/m" bash -c "exec ${cmds[$i]}" >/dev/null 2>"$FRESH/err" \
        || { echo "failed: ${cmds[$i]}" >&2; tail -3 "$FRESH/err" >&2; }
      e=$(date +%s%N)
      echo "${names[$i]} $(( (e - s) / 100000 )) $(tail -1 "$FRESH/m")" >> "$raw"
    done
  done
  for i in "${!names[@]}"; do
    local ms kb
    ms=$(awk -v n="${names[$i]}" '$1 == n {print $2 / 10}' "$raw" | median)
    kb=$(awk -v n="${names[$i]}" '$1 == n {print $3}' "$raw" | median)
    echo "${names[$i]} $ms $(awk -v k="$kb" 'BEGIN {printf "%.0f", k / 1024}')" >> "$OUT"
  done
  rm -f "$raw"
}

# value NAME COLUMN: a figure of a measured line (2: ms, 3: MB).
value() { awk -v n="$1" -v c="$2" '$1 == n {print $c}' "$OUT"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
