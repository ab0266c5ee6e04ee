#!/usr/bin/env bash
# Plays N autoplay matches on every map of every mode (each map on a fresh profile), several maps
# at once, and prints one summary line per map plus the totals per mode.
# usage: tools/autoplay/sweep.sh [BUILD_DIR] [MATCHES] [SEED] [JOBS]
set -euo pipefail
build=${1:-build-release}
matches=${2:-20}
seed=${3:-42}
jobs=${4:-6}
bin="$build/skirmish"
[ -x "$bin" ] || { echo "sweep: no $bin; build it first (scripts/build or cmake --build $build)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

runs=()
for m in level1 level2 level3 level4; do runs+=("team $m"); done
for m in level5 level6 level7 level8; do runs+=("solo $m"); done
for m in NormalMap0 NormalMap1 NormalMap2 NormalMap3 NormalMap4 NormalMap5 NormalMap6; do runs+=("mission $m"); done

play() {
    local mode=$1 map=$2
    mkdir -p "$out/$map.data"
    local t0=$SECONDS rc=0
    "$bin" --headless --autoplay --mode "$mode" --map "$map" --matches "$matches" --seed "$seed" --json \
        --no-log --data-dir "$out/$map.data" >"$out/$map.jsonl" 2>"$out/$map.err" || rc=$?
    echo "$rc $((SECONDS - t0))" >"$out/$map.rc"
}
export -f play
export bin out matches seed
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -L 1 bash -c 'play "$0" "$1"'

python3 - "$out" "${runs[@]}" <<'PY'
import re, sys
out = sys.argv[1]
line = re.compile(r"autoplay: (\d+) \w+ on \S+: (\d+)/\d+ finished, (\d+) won .*?, ([\d.]+) kills \(scoreboard\) "
                  r"and ([\d.]+) s a match, (\d+) not paid")
totals, bad = {}, 0
for run in sys.argv[2:]:
    mode, m = run.split()
    rc, secs = open(f"{out}/{m}.rc").read().split()
    err = open(f"{out}/{m}.err").read()
    found = line.search(err)
    if rc != "0" or not found:
        bad += 1
        print(f"{mode:8} {m:11} exit {rc} ({secs} s real)\n{err[-2000:]}")
        if not found:
            continue
    n, done, won, kills, dur, unpaid = found.groups()
    n, done, won = int(n), int(done), int(won)
    print(f"{mode:8} {m:11} exit {rc}: {done}/{n} finished, {won} won, {kills} kills and {dur} s a match, "
          f"{unpaid} not paid as shown ({secs} s real)")
    t = totals.setdefault(mode, [0, 0, 0, 0.0, 0.0])
    t[0] += n; t[1] += done; t[2] += won; t[3] += float(kills) * n; t[4] += float(dur) * n
for mode, (n, done, won, kills, dur) in totals.items():
    print(f"{mode}: {done}/{n} finished, {won} won ({100 * won / n:.0f}%), {kills / n:.1f} kills and "
          f"{dur / n:.1f} s a match")
sys.exit(1 if bad else 0)
PY
