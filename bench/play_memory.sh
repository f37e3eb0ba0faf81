#!/usr/bin/env bash
# Peak resident size in play: each stage (1-5, and the extra stage as practice) played to its end
# by the sim's bot, out of harm, drawing every frame; one line per stage. The stages run side by
# side, each pinned to a core of its own from FIRST_CORE on.
#   bench/play_memory.sh [build-dir] [first-core]     (default: build 0)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
first="${2:-0}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$build/game"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
core=$first
for start in stage:1 stage:2 stage:3 stage:4 stage:5 practice:5; do
  /usr/bin/time -o "$out/${start/:/_}" -f '%M' taskset -c "$core" ./orbweave_sim --seed 1 --start "$start" \
    --invulnerable --bot --stop-at-end --frames 30000 >/dev/null 2>&1 &
  core=$((core + 1))
done
wait
for start in stage:1 stage:2 stage:3 stage:4 stage:5 practice:5; do
  printf '%-11s peak %s MiB\n' "$start" "$(awk '{ printf "%.1f", $1 / 1024 }' "$out/${start/:/_}")"
done
