#!/usr/bin/env bash
# Crazy Eights in every seating the simulator has: endless games, stalls and the average game
# length (applied writes per game). Each seating runs RUNS runs of GAMES games with seeds
# 1..RUNS, JOBS at a time; a run that meets an endless game or a stall stops there and is
# counted.
#   bench/crazy_eights_endless.sh [GAMES] [RUNS] [JOBS] [SIM]
# SEATINGS="4 1 none;4 2 auto" picks seatings ("players clients humans", ";" between them);
# GAME=rem (or another --game key) plays that game instead of Crazy Eights.
set -euo pipefail
games=${1:-1000}
runs=${2:-10}
jobs=${3:-4}
sim=${4:-$(dirname "$0")/../build/bin/cardroom-sim}
# OUT=DIR keeps every run's output there.
if [ -n "${OUT:-}" ]; then
  out=$OUT
  mkdir -p "$out"
else
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi

IFS=';' read -r -a seatings <<<"${SEATINGS:-2 1 none;2 1 auto;2 2 auto;4 1 none;4 1 auto;4 2 auto;4 3 auto;4 4 auto}"
for seating in "${seatings[@]}"; do
  read -r players clients humans <<<"$seating"
  for seed in $(seq 1 "$runs"); do
    echo "$players $clients $humans $seed"
  done
done | xargs -P "$jobs" -L 1 bash -c '
  "$0" --game '"${GAME:-cre}"' --players "$1" --clients "$2" --humans "$3" --seed "$4" --games '"$games"' \
    > "'"$out"'/$1-$2-$3-$4.txt" 2>&1 || true' "$sim"

printf "%-22s %8s %8s %7s %7s %12s %9s\n" seating games endless stalls other steps/game games/s
for seating in "${seatings[@]}"; do
  read -r players clients humans <<<"$seating"
  cat "$out/$players-$clients-$humans-"*.txt | awk -v name="${players}p ${clients}c $humans" '
    /is endless/ { endless++ }
    /^stall:/ { stalls++ }
    /did not end|^desync|^lost cards|^setup failed/ { other++ }
    /^games=/ { split($1, g, "="); split($2, s, "="); split($5, r, "="); games += g[2];
                steps += s[2]; if (r[2] > 0) seconds += g[2] / r[2] }
    END { printf "%-22s %8d %8d %7d %7d %12.1f %9.1f\n", name, games, endless, stalls, other,
                 games ? steps / games : 0, seconds ? games / seconds : 0 }'
done
# The runs that stopped early, with why.
grep -l "the run stopped" "$out"/*.txt 2>/dev/null | while read -r f; do
  echo "$(basename "$f" .txt): $(grep -E 'endless|^stall|did not end|^desync|^lost|^setup' "$f" | head -1)"
done || true
