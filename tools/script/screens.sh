#!/usr/bin/env bash
# Pictures of the menus in a window, by the scripted driver: for each language and screen size
# given, OUT/<language>-<W>x<H>/{sign,menu,quit,tasks,luckdraw,map-missions,map-team,map-solo,loading}.png, each run
# on a fresh profile. Needs a display ($DISPLAY, e.g. Xvfb :9 -screen 0 2400x1200x24).
#   tools/script/screens.sh [BUILD] [OUT] [LANGUAGES] [SIZES]
#   tools/script/screens.sh build-release docs/screens "en ja" "1280x720 2340x1080"
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-release}
out=${2:-docs/screens}
languages=${3:-en ja}
sizes=${4:-1280x720 2340x1080}
[ -n "${DISPLAY:-}" ] || { echo "screens.sh: needs a display (DISPLAY is not set)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/started"
status=0
for language in $languages; do
  for size in $sizes; do
    dir="$out/$language-$size"
    mkdir -p "$dir"
    run="$scratch/$language-$size"
    mkdir -p "$run"
    sed "s|OUT/|$(realpath "$dir")/|" tools/script/screens.txt > "$run/script.txt"
    if ! LANGUAGE=$language SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$build/skirmish" --script "$run/script.txt" \
        --data-dir "$run/data" --width "${size%x*}" --height "${size#*x}" >"$run/log" 2>&1; then
      echo "screens.sh: $language $size failed:" >&2
      grep -v '\[info\]' "$run/log" | tail -3 >&2
      status=1
    fi
  done
done
# Palette PNGs: a third of the bytes, for pictures kept in the repository.
if [ -x "$build/shrink_png" ]; then
  find "$out" -name '*.png' -newer "$scratch/started" -exec "$build/shrink_png" {} + || status=1
fi
exit $status
