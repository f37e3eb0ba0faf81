#!/usr/bin/env python3
"""The difficulty curve as the dodging bot meets it: each stage at each difficulty over a number of
seeds, with clears, the most enemy bullets on the field at once and the graze, as a table.

    bench/difficulty_curve.py [--game build/game] [--seeds 20] [--stages 1,2,3,4,5]
                              [--difficulties 0,1,2,3] [--jobs 2] [--invulnerable]

Runs build/game/orbweave_sim headless (GALLIUM_NOOP=1, nothing drawn) in a scratch copy of the
game folder, so the game's own settings file is never written. --invulnerable plays every stage
to its end with shot held instead (the densest moments of the whole stage, whoever survives them).
Figures are for people to read; nothing here passes or fails.
"""

import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import tempfile

NAMES = {0: "Easy", 1: "Normal", 2: "Hard", 3: "Lunatic"}
FRAMES = 40000  # longer than any stage


def run(game, scratch, stage, difficulty, seed, invulnerable):
    """One play of a stage: (cleared, peak bullets, graze, frames)."""
    folder = os.path.join(scratch, "s%d-d%d-%d" % (stage, difficulty, seed))
    os.makedirs(os.path.join(folder, "data"))
    for part in ("Graphic", "Music", "Font", "Script"):
        os.symlink(os.path.join(game, "data", part), os.path.join(folder, "data", part))
    with open(os.path.join(folder, "data", "information.ini"), "w") as ini:
        ini.write("[Screen]\nFullScreen=0\n")
    dump = os.path.join(folder, "dump.jsonl")
    command = [os.path.join(game, "orbweave_sim"), "--data", folder, "--start", "stage:%d" % stage,
               "--difficulty", str(difficulty), "--seed", str(seed), "--frames", str(FRAMES),
               "--stop-at-end", "--dump", dump]
    if invulnerable:
        inputs = os.path.join(folder, "input.txt")
        with open(inputs, "w") as f:
            f.write("1-%d shot\n" % FRAMES)
        command += ["--invulnerable", "--input", inputs]
    else:
        command += ["--bot"]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, GALLIUM_NOOP="1"))
    errors = os.path.join(folder, "script_errors.log")
    if os.path.exists(errors):
        with open(errors) as log:
            print("stage %d %s seed %d: script errors\n%s" % (stage, NAMES[difficulty], seed, log.read()[:2000]))
    peak, last = 0, None
    with open(dump) as lines:
        for line in lines:
            last = json.loads(line)
            peak = max(peak, last["counts"]["bullets"])
    return last["clear"]["active"], peak, last["player"]["graze"], last["frame"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "game"))
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--stages", default="1,2,3,4,5")
    parser.add_argument("--difficulties", default="0,1,2,3")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--invulnerable", action="store_true")
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    stages = [int(s) for s in args.stages.split(",")]
    difficulties = [int(d) for d in args.difficulties.split(",")]
    seeds = [1] if args.invulnerable else list(range(1, args.seeds + 1))

    with tempfile.TemporaryDirectory(prefix="orbweave-curve-") as scratch:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            jobs = {(s, d, seed): pool.submit(run, game, scratch, s, d, seed, args.invulnerable)
                    for s in stages for d in difficulties for seed in seeds}
            results = {key: job.result() for key, job in jobs.items()}

    print("| stage | difficulty | clears | peak bullets (max / median) | graze (median) |")
    print("|---|---|---|---|---|")
    for s in stages:
        for d in difficulties:
            runs = [results[(s, d, seed)] for seed in seeds]
            clears = sum(1 for r in runs if r[0])
            peaks = [r[1] for r in runs]
            grazes = [r[2] for r in runs]
            print("| %d | %s | %d/%d | %d / %d | %d |" % (s, NAMES[d], clears, len(runs), max(peaks),
                                                      statistics.median(peaks), statistics.median(grazes)))


if __name__ == "__main__":
    main()
