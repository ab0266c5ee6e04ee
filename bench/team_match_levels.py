#!/usr/bin/env python3
"""The sound levels of whole team matches, as a sound card would get them.

  bench/team_match_levels.py [--skirmish BUILD/skirmish] [--seeds 3]

Plays a headless autoplay team match on every team map for each seed with --audio-meter and
prints each match's loudest sample before and after the output limiter and its clipped samples
(|x| >= 1), then the loudest match. Exits 1 when any output sample clipped.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
METER = re.compile(r"audio meter: ([\d.]+) s mixed; loudest sample ([\d.]+) before the limiter \((\d+) at full "
                   r"scale\), ([\d.]+) out, (\d+) clipped")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--skirmish", default=os.path.join(ROOT, "build-release", "skirmish"))
    parser.add_argument("--seeds", type=int, default=3)
    options = parser.parse_args()
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    # The program names the team maps when asked for one that is not.
    ask = subprocess.run([options.skirmish, "--headless", "--autoplay", "--mode", "team", "--map", "?"], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    maps = re.search(r"team maps: (.*)", ask).group(1).strip().split(", ")
    rows = []
    for seed in range(1, options.seeds + 1):
        for name in maps:
            with tempfile.TemporaryDirectory() as data:
                run = subprocess.run([options.skirmish, "--headless", "--no-log", "--autoplay", "--mode", "team",
                                      "--map", name, "--seed", str(seed), "--audio-meter",
                                      "--data-dir", data], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True)
            found = METER.search(run.stderr)
            if not found:
                sys.exit("%s seed %d: no audio meter line\n%s" % (name, seed, run.stderr))
            seconds, loudest_sum, full_sum, loudest_out, clipped = found.groups()
            rows.append((name, seed, float(seconds), float(loudest_sum), int(full_sum),
                         float(loudest_out), int(clipped)))
            print("%-7s seed %d: %6.1f s, sum peak %.3f (%d samples at full scale), out peak %.3f, %d clipped"
                  % rows[-1])
    loudest = max(rows, key=lambda r: r[3])
    print("loudest match: %s seed %d: sum peak %.3f, out peak %.3f, clipped samples %d"
          % (loudest[0], loudest[1], loudest[3], loudest[5], loudest[6]))
    print("clipped samples in all %d matches: %d" % (len(rows), sum(r[6] for r in rows)))
    return 1 if any(r[6] for r in rows) else 0


if __name__ == "__main__":
    sys.exit(main())
