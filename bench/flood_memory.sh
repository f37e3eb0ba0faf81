#!/usr/bin/env bash
# Peak memory of orbweave_sim on stages that flood the field, each run for 180 frames: familiars
# that make familiars, 10,000 CREATEENEMY in MAIN every frame, 1,000 lasers fired a frame, and
# 1,000 scripted bullets fired a frame. Prints the peak resident size and the last frame's counts.
#   bench/flood_memory.sh [build-dir]    (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
sim="$build/game/orbweave_sim"
game="$(mktemp -d)"
trap 'rm -rf "$game"' EXIT
mkdir -p "$game/data/Script"
for folder in Graphic Music Font; do ln -s "$build/game/data/$folder" "$game/data/$folder"; done

head='TYPE PROCEDURE OPENING; PROCEDURE MAIN; PROCEDURE E; PROCEDURE B; END;
IMPLEMENTATION
PROCEDURE OPENING;
BEGIN
SETSHOTMODE(VERTICAL);
END;
PROCEDURE B;
BEGIN
SETPICTUREID(3);
SETX(B1 / 5);
SETY(COUNT);
END;'
stage() {  # name, MAIN body, E's VAR block and body
  printf '%s\nPROCEDURE MAIN;\nBEGIN\n%s\nEND;\nPROCEDURE E;\n%s\nEND;\n' "$head" "$2" "$3" >"$game/data/Script/Stage$1.txt"
}
stage 1 "IF TIME = 1 THEN CREATETUKAIMA(E);" "BEGIN
CREATETUKAIMA(E);
CREATETUKAIMA(E);"
stage 2 "$(for i in $(seq 10000); do echo 'CREATEENEMY(E);'; done)" "BEGIN"
stage 3 "IF TIME = 1 THEN CREATEENEMY(E);" "VAR
I: SINGLE;
BEGIN
FOR I := 0 TO 1000 DO BEGIN
LA01(10, 240, 0, 16, 8, 600, 60, 3);
END;"
stage 4 "IF TIME = 1 THEN CREATEENEMY(E);" "VAR
I: SINGLE;
BEGIN
IF OPENING THEN BEGIN
X := 200; Y := 100;
END;
FOR I := 0 TO 1000 DO BEGIN
CREATEBULLET(B, I, 0, 0);
END;"

names=("" "familiars that make familiars" "10,000 CREATEENEMY in MAIN" "1,000 lasers a frame" "1,000 scripted bullets a frame")
for n in 1 2 3 4; do
  (cd "$game" && GALLIUM_NOOP=1 SDL_AUDIODRIVER=dummy /usr/bin/time -v "$sim" --start stage:$n --frames 180 \
     --invulnerable --dump dump.jsonl 2>time.txt >/dev/null) || true
  peak=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$game/time.txt")
  counts=$(tail -1 "$game/dump.jsonl" | grep -o '"counts":{[^}]*}')
  printf '%-32s peak %6d MB  %s\n' "${names[$n]}" $((peak / 1024)) "$counts"
done
