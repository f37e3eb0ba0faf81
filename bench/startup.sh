#!/usr/bin/env bash
# Start-up of the game: the time until the title's first frame has been drawn with every picture,
# sound and script loaded, and the peak resident size, as medians of RUNS runs of
# `orbweave_sim --start title --frames 1` (the game's own start-up, headless). Then, with a
# display (run it under xvfb-run), the real game on its title for SECONDS: the CPU each of its
# threads used (the game thread, the software renderer's threads), in percent of one core.
#   bench/startup.sh [build-dir] [runs] [seconds]     (default: build 10 5)
# Pin it to one core to see a one-core machine: taskset -c N bench/startup.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-10}"
seconds="${3:-5}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$build/game"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
figures="$(mktemp)"
trap 'rm -f "$figures"' EXIT
walls=() peaks=()
for ((i = 0; i < runs; i++)); do
  start=$EPOCHREALTIME
  /usr/bin/time -o "$figures" -f '%M' ./orbweave_sim --start title --frames 1 >/dev/null 2>&1
  end=$EPOCHREALTIME
  read -r peak <"$figures"
  walls+=("$(echo "$end - $start" | bc -l | awk '{ printf "%.3f", $1 }')")
  peaks+=("$peak")
done
printf 'sim, title first frame: %s s wall, peak %s MiB (medians of %d)\n' \
  "$(printf '%s\n' "${walls[@]}" | median)" \
  "$(printf '%s\n' "${peaks[@]}" | median | awk '{ printf "%.1f", $1 / 1024 }')" "$runs"

if [ -z "${DISPLAY:-}" ]; then
  echo "no display: the game's title CPU is not measured (run under xvfb-run)"
  exit 0
fi
./orbweave >/dev/null 2>&1 &
game=$!
sleep 1  # past loading: the title is up
declare -A before
for task in /proc/$game/task/*; do
  read -r -a stat <"$task/stat"
  before[${task##*/}]=$((stat[13] + stat[14]))
done
sleep "$seconds"
hz=$(getconf CLK_TCK)
for task in /proc/$game/task/*; do
  tid=${task##*/}
  read -r -a stat <"$task/stat"
  used=$((stat[13] + stat[14] - ${before[$tid]:-0}))
  [ "$used" -gt 0 ] || continue
  printf 'title, thread %-16s %5.1f %% of a core\n' "$(cat "$task/comm")" "$(echo "$used * 100 / ($hz * $seconds)" | bc -l)"
done
printf 'title, peak %s MiB\n' "$(awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' /proc/$game/status)"
kill "$game"
wait "$game" 2>/dev/null || true
