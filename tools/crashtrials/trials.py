#!/usr/bin/env python3
"""Crash trials of the profile store, on the real program.

  tools/crashtrials/trials.py [--skirmish BUILD/skirmish] [--trials 100] [--seed 1]

Builds kill_at_write.so (next to this file) with cc and preloads it into `skirmish`, which then
dies by SIGKILL just before its Nth write to profile.db or its -wal:

- import: a profile of one record, then `skirmish profile import` of another record that differs
  in every member, killed at a random write of the import. A profile that is neither the old
  record nor the new one is mixed.
- payment: a headless autoplay team match (fixed seed, so every run writes the same), killed at a
  random write of its results payment. The payment's writes are found first by killing at every
  write of the run: they run from the last change of the profile before the payment keys first
  move to the first write after all of them moved. A profile where some payment keys moved and
  others did not is mixed.

Prints the counts; exits 1 when any profile was mixed.
"""
import argparse
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

OLD = ('{"SavedDataVersion":4, "Weapon":"1130200000000000","Character":1001000000,"PlayerMoney":12345, '
       '"PlayerMapLevel":"3,0","NormalMapLevel":"5,2,0,0,0,0,1", "HeadshotNum":12,"KillNum":80,"Grenade":3,'
       '"Health":2,"WatchVideoTimes":4,"DisplayName":"Ann","HeadID":2,"Tickets":7}')
NEW = ('{"SavedDataVersion":9, "Weapon":"1234000000000000","Character":0110,"PlayerMoney":500, '
       '"PlayerMapLevel":"7,2","NormalMapLevel":"20,19,3,0,0,0,0", "HeadshotNum":40,"KillNum":300,"Grenade":9,'
       '"Health":8,"WatchVideoTimes":11,"DisplayName":"Bo","HeadID":5,"Tickets":30}')
PAYMENT_KEYS = ["PlayerMoney", "KillNum", "HeadshotNum", "TeamWins", "TeamMode", "SavedDataVersion",
                "GamePlayCount", "GameTeamPlayCount", "GameWinCount"]


def build_shim(work):
    out = os.path.join(work, "kill_at_write.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", out, os.path.join(HERE, "kill_at_write.c"), "-ldl"],
                   check=True)
    return out


def run(skirmish, shim, args, kill_at=None, count_file=None):
    env = dict(os.environ, LD_PRELOAD=shim, SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    if kill_at is not None:
        env["SKIRMISH_KILL_AT_WRITE"] = str(kill_at)
    if count_file:
        env["SKIRMISH_WRITE_COUNT_FILE"] = count_file
    return subprocess.run([skirmish] + args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE).returncode


def dump(folder):
    file = os.path.join(folder, "profile.db")
    if not os.path.exists(file):
        return {}
    db = sqlite3.connect(file)
    try:
        return dict(db.execute("SELECT key, value FROM settings").fetchall())
    except sqlite3.OperationalError:  # killed before the table was made
        return {}
    finally:
        db.close()


def record_view(values):
    """What a restore writes, as comparable values."""
    keys = ["weapon", "character", "PlayerMoney", "PlayerTickets", "TeamMode", "SoloMode", "HeadshotNum", "KillNum",
            "VostrikGrenadeNum", "VostrikHealthNum", "RewardTimes", "SelfHeadIndex", "SelfName", "SavedDataVersion"]
    keys += ["NormalMap%d" % i for i in range(7)]
    return tuple(values.get(k) for k in keys)


def count_writes(skirmish, shim, args, work):
    count_file = os.path.join(work, "count")
    run(skirmish, shim, args, count_file=count_file)
    with open(count_file) as f:
        return int(f.read())


def import_trials(skirmish, shim, work, trials, rng):
    for name, text in (("old.json", OLD), ("new.json", NEW)):
        with open(os.path.join(work, name), "w") as f:
            f.write(text)
    seed_dir = os.path.join(work, "import-seed")
    os.makedirs(seed_dir)
    if run(skirmish, shim, ["profile", "import", os.path.join(work, "old.json"), "--data-dir", seed_dir]) != 0:
        sys.exit("could not make the old profile")
    old = record_view(dump(seed_dir))
    full = os.path.join(work, "import-full")
    shutil.copytree(seed_dir, full)
    args = lambda d: ["profile", "import", os.path.join(work, "new.json"), "--data-dir", d]
    writes = count_writes(skirmish, shim, args(full), work)
    new = record_view(dump(full))
    outcome = {"old": 0, "new": 0, "mixed": 0}
    for _ in range(trials):
        d = os.path.join(work, "import-trial")
        shutil.rmtree(d, ignore_errors=True)
        shutil.copytree(seed_dir, d)
        run(skirmish, shim, args(d), kill_at=rng.randint(1, writes))
        held = record_view(dump(d))
        outcome["old" if held == old else "new" if held == new else "mixed"] += 1
    return writes, outcome


def payment_view(values):
    return tuple(values.get(k) for k in PAYMENT_KEYS)


def payment_trials(skirmish, shim, work, trials, rng):
    def args(d):
        return ["--headless", "--no-log", "--autoplay", "--mode", "team", "--map", "level1", "--seed", "5",
                "--data-dir", d]
    full = os.path.join(work, "match-full")
    os.makedirs(full)
    writes = count_writes(skirmish, shim, args(full), work)
    # Every write of the run once, to find where the payment's writes are.
    states, wholes = [], []
    for n in range(1, writes + 2):
        d = os.path.join(work, "match-sweep")
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
        run(skirmish, shim, args(d), kill_at=n)
        whole = dump(d)
        states.append(payment_view(whole))
        wholes.append(whole)
    start_state = states[0]
    moved = lambda s, k: s[k] != start_state[k]
    changing = [k for k in range(len(PAYMENT_KEYS)) if moved(states[-1], k)]
    first_any = next(n for n, s in enumerate(states, 1) if any(moved(s, k) for k in changing))
    last_all = next(n for n, s in enumerate(states, 1) if all(moved(s, k) for k in changing))
    # The payment starts after the last change of the whole profile before its keys move.
    begin = max(n for n in range(1, first_any) if n == 1 or wholes[n - 1] != wholes[n - 2])
    before, after = states[begin - 1], states[last_all - 1]
    outcome = {"before": 0, "after": 0, "mixed": 0}
    for _ in range(trials):
        d = os.path.join(work, "match-trial")
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
        run(skirmish, shim, args(d), kill_at=rng.randint(begin, last_all))
        held = payment_view(dump(d))
        outcome["before" if held == before else "after" if held == after else "mixed"] += 1
    return writes, (begin, last_all), [PAYMENT_KEYS[k] for k in changing], outcome


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--skirmish", default=os.path.join(ROOT, "build-release", "skirmish"))
    parser.add_argument("--trials", type=int, default=100)
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()
    rng = random.Random(options.seed)
    work = tempfile.mkdtemp(prefix="skirmish-crashtrials-")
    try:
        shim = build_shim(work)
        writes, outcome = import_trials(options.skirmish, shim, work, options.trials, rng)
        print(json.dumps({"trial": "profile import", "writes": writes, "trials": options.trials, **outcome}))
        writes, window, keys, outcome = payment_trials(options.skirmish, shim, work, options.trials, rng)
        print(json.dumps({"trial": "team match payment", "writes": writes, "paymentWrites": list(window),
                          "paymentKeys": keys, "trials": options.trials, **outcome}))
        return 1 if outcome["mixed"] else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
