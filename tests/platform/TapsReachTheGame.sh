#!/usr/bin/env bash
# Under a display (the tests' virtual one), the real game gets keys from xdotool, each pressed and
# let go at once, far shorter than a frame: every tap must act. F6 on a stage file with an error
# reloads it each time (each reload reports the error again); shot skips the opening, and then two
# taps of Escape go to the title's quit item and close the game.
#   TapsReachTheGame.sh GAME_BINARY GAME_DIR WORK_DIR
set -euo pipefail
game="$1" gamedir="$2" work="$3"
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/setup installs it)"; exit 1; }
rm -rf "$work"
mkdir -p "$work/data"
for d in Graphic Music Font Script; do ln -s "$gamedir/data/$d" "$work/data/$d"; done
printf '[Screen]\nFullScreen=0\n' >"$work/data/information.ini"
printf 'TYPE\nPROCEDURE MAIN;\nEND;\nIMPLEMENTATION\nPROCEDURE MAIN;\nBEGIN\n  FIRE(2);\nEND;\n' >"$work/broken.txt"
cd "$work"

# The game's window, once it is shown (the loading takes a few seconds in software).
window() {
  for _ in $(seq 300); do
    w=$(xdotool search --name "Ver1.01" 2>/dev/null | head -1) && [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.1
  done
  echo "the game's window never showed" >&2
  return 1
}
tap() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --window "$1" "$2"
}

"$game" --stage "$work/broken.txt" 2>/dev/null &
pid=$!
w=$(window)
# The stage starts when the loading is over: its error is the first report.
shown=$SECONDS
for _ in $(seq 600); do
  grep -q "no procedure FIRE" script_errors.log 2>/dev/null && break
  sleep 0.1
done
loading=$((SECONDS - shown + 1))
sleep 0.5
for _ in 1 2 3 4 5 6 7 8; do
  tap "$w" F6
  sleep 0.25
done
sleep 0.5
kill "$pid"
wait "$pid" 2>/dev/null || true
reports=$(grep -c "no procedure FIRE" script_errors.log || true)
echo "F6: $reports reports of the error (the start and 8 reloads: 9)"
[ "$reports" -eq 9 ]

"$game" 2>/dev/null &
pid=$!
w=$(window)
sleep "$loading"
tap "$w" z  # skips the opening (or, on the title already, opens the main game's confirmation)
sleep 1.5
tap "$w" Escape
sleep 1.5  # past the back key's cooldown of 30 frames
tap "$w" Escape
for _ in $(seq 30); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  echo "Escape tapped twice on the title did not close the game"
  exit 1
fi
echo "Escape: two taps closed the game"
