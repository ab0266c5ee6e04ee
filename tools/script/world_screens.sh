#!/usr/bin/env bash
# A small picture of every map scene as a match shows it (no HUD), into OUT/demoN.png (the night
# maps as demoN-night.png), for the README. Needs a display ($DISPLAY, e.g. Xvfb).
#   tools/script/world_screens.sh [BUILD] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-release}
out=${2:-docs/screens}
[ -n "${DISPLAY:-}" ] || { echo "world_screens.sh: needs a display (DISPLAY is not set)" >&2; exit 2; }
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# One map of each scene: mode, map, file.
while read -r mode map file; do
  # The match command stops at its frame cap (exit 3): the picture is the last frame.
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$build/skirmish" --match "$mode" --map "$map" --frames 150 \
      --width 640 --height 360 --data-dir "$scratch/$file" --screenshot "$out/$file.png" --no-log \
      >/dev/null 2>&1 || [ $? -eq 3 ]
  [ -s "$out/$file.png" ] || { echo "world_screens.sh: no picture of $map" >&2; exit 1; }
done <<'MAPS'
team level1 demo1
team level3 demo2
team level4 demo3
mission NormalMap2 demo4-night
mission NormalMap4 demo5-night
mission NormalMap5 demo6
mission NormalMap6 demo7
mission NormalMap3 demo8
mission NormalMap1 demo9
team level2 demo10
mission NormalMap0 demo11
MAPS
# Palette PNGs: a third of the bytes, for pictures kept in the repository.
if [ -x "$build/shrink_png" ]; then "$build/shrink_png" "$out"/demo*.png; fi
