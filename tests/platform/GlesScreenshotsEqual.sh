#!/usr/bin/env bash
# The game's pictures are the same on OpenGL ES 3.0 (the API of WebGL2) as on desktop OpenGL,
# byte for byte: a stage with its 3-D background, sprites of every blend, the panel and text,
# shot by the sim on each API.
#   GlesScreenshotsEqual.sh SIM WORK_DIR
set -euo pipefail
sim="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
game="$(cd "$(dirname "$sim")" && pwd)"
cd "$game"
shots=()
for at in 10 600 1400; do shots+=(--screenshot "$at:$work/API-$at.png"); done
for api in gl es; do
  ORBWEAVE_GL="$([ "$api" = es ] && echo es || true)" "$sim" --seed 13 --start stage:3 --bot --invulnerable \
    --frames 1410 "${shots[@]//API/$api}" >/dev/null
done
for at in 10 600 1400; do cmp "$work/gl-$at.png" "$work/es-$at.png"; done
echo "the same pictures on both APIs"
