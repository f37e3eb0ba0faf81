#!/usr/bin/env python3
"""The difficulty curve as the dodging bot meets it: each stage at each difficulty over a number of
seeds, with clears, the most enemy bullets on the field at once and the graze, as a table.

    bench/difficulty_curve.py [--game build/game] [--seeds 20] [--stages 1,2,3,4,5]
                              [--difficulties 0,1,2,3] [--jobs 2] [--invulnerable]
    bench/difficulty_curve.py --hits [--seeds 8] [--jobs 6] ...

--hits measures what a clear hides: the bot plays the whole stage with 99 lives, so nothing ends it
early, and every hit it takes is counted (a life is four hits of shield and a fifth that kills). It
prints the median hits of each stage at each difficulty, then every spell card with its median
hits, its share of its stage's hits, how long it lasted once its introduction was over (median
seconds, against its clock) and how often it ran out of time, and last the rules a stage writer
tunes to, with each one that does not hold.

Runs build/game/orbweave_sim headless (GALLIUM_NOOP=1, nothing drawn) in a scratch copy of the
game folder, so the game's own settings file is never written. --invulnerable plays every stage
to its end with shot held instead (the densest moments of the whole stage, whoever survives them).
Figures are for people to read; nothing here passes or fails.
"""

import argparse
import collections
import concurrent.futures
import json
import os
import statistics
import subprocess
import tempfile

NAMES = {0: "Easy", 1: "Normal", 2: "Hard", 3: "Lunatic"}
FRAMES = 80000  # longer than any stage


def prepare(scratch, game, stage, difficulty, seed):
    """A scratch game folder for one play, sharing the game's pictures, music and scripts."""
    folder = os.path.join(scratch, "s%d-d%d-%d" % (stage, difficulty, seed))
    os.makedirs(os.path.join(folder, "data"))
    for part in ("Graphic", "Music", "Font", "Script"):
        os.symlink(os.path.join(game, "data", part), os.path.join(folder, "data", part))
    with open(os.path.join(folder, "data", "information.ini"), "w") as ini:
        ini.write("[Screen]\nFullScreen=0\n")
    return folder


def report_errors(folder, stage, difficulty, seed):
    errors = os.path.join(folder, "script_errors.log")
    if os.path.exists(errors):
        with open(errors) as log:
            print("stage %d %s seed %d: script errors\n%s" % (stage, NAMES[difficulty], seed, log.read()[:2000]))


def run(game, scratch, stage, difficulty, seed, invulnerable):
    """One play of a stage: (cleared, peak bullets, graze, frames)."""
    folder = prepare(scratch, game, stage, difficulty, seed)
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
    report_errors(folder, stage, difficulty, seed)
    peak, last = 0, None
    with open(dump) as lines:
        for line in lines:
            last = json.loads(line)
            peak = max(peak, last["counts"]["bullets"])
    return last["clear"]["active"], peak, last["player"]["graze"], last["frame"]


INTRO = 180  # frames of a card's introduction, while the boss cannot be hurt
ROAD = "(between cards)"


def run_hits(game, scratch, stage, difficulty, seed):
    """One play of a whole stage with 99 lives: (hits, {card: hits}, [(card, seconds, timed out)]).

    A card is known by its number in the stage and its name; hits outside a card (the road, the
    mid-boss's and boss's attacks between cards) count under ROAD."""
    folder = prepare(scratch, game, stage, difficulty, seed)
    dump = os.path.join(folder, "dump.jsonl")
    command = [os.path.join(game, "orbweave_sim"), "--data", folder, "--start", "stage:%d" % stage,
               "--difficulty", str(difficulty), "--seed", str(seed), "--frames", str(FRAMES),
               "--lives", "99", "--stop-at-end", "--bot", "--dump", dump]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, GALLIUM_NOOP="1"))
    report_errors(folder, stage, difficulty, seed)
    hits, per_card, cards = 0, collections.Counter(), []
    shield, alive, card, started, left = None, True, None, 0, 0
    with open(dump) as lines:
        for line in lines:
            frame = json.loads(line)
            player, spell = frame["player"], frame["spell"]
            if spell["active"] and card is None:
                card, started = "%d %s" % (spell["declared"], spell["name"]), frame["frame"]
            if card is not None and not spell["active"]:
                # The clock stops at -1 when the card runs out of time.
                cards.append((card, (frame["frame"] - started - INTRO) / 60.0, left < 0))
                card = None
            if card is not None:
                left = spell["time_left"]
            # A hit while the ship is still alive; the hits that land while it explodes are not hits.
            if shield is not None and alive and player["shield"] < shield:
                hits += 1
                per_card[card or ROAD] += 1
            shield, alive = player["shield"], player["alive"]
    return hits, per_card, cards


def print_hits(stages, difficulties, seeds, results):
    print("Hits taken by the bot with 99 lives, median of %d seeds" % len(seeds))
    print()
    print("| stage | " + " | ".join(NAMES[d] for d in difficulties) + " |")
    print("|---|" + "---|" * len(difficulties))
    medians = {}
    for s in stages:
        for d in difficulties:
            medians[(s, d)] = statistics.median(results[(s, d, seed)][0] for seed in seeds)
        print("| %s | " % STAGE_NAMES.get(s, s) + " | ".join("%g" % medians[(s, d)] for d in difficulties) + " |")
    print()
    print("Per card: median hits (share of the stage's hits over all seeds), median seconds after the")
    print("introduction, timeouts out of %d" % len(seeds))
    print()
    print("| stage | card | " + " | ".join(NAMES[d] for d in difficulties) + " |")
    print("|---|---|" + "---|" * len(difficulties))
    shares = []
    for s in stages:
        names = []
        for d in difficulties:
            for seed in seeds:
                for name in list(results[(s, d, seed)][1]) + [c[0] for c in results[(s, d, seed)][2]]:
                    if name not in names:
                        names.append(name)
        names.sort(key=lambda n: (n == ROAD, int(n.split(" ")[0]) if n != ROAD else 0))
        for name in names:
            cells = []
            for d in difficulties:
                runs = [results[(s, d, seed)] for seed in seeds]
                total = sum(r[0] for r in runs)
                mine = sum(r[1][name] for r in runs)
                share = 100.0 * mine / total if total else 0.0
                if name != ROAD:
                    shares.append((s, d, name, share, total))
                cell = "%g (%d%%)" % (statistics.median(r[1][name] for r in runs), round(share))
                lengths = [c[1] for r in runs for c in r[2] if c[0] == name]
                if lengths:
                    timeouts = sum(1 for r in runs for c in r[2] if c[0] == name and c[2])
                    cell += " %.0fs %d/%d" % (statistics.median(lengths), timeouts, len(lengths))
                cells.append(cell)
            print("| %s | %s | %s |" % (STAGE_NAMES.get(s, s), name, " | ".join(cells)))
    print()
    problems = []
    for s in stages:
        row = [medians[(s, d)] for d in difficulties]
        for a, b in zip(difficulties, difficulties[1:]):
            if not medians[(s, a)] < medians[(s, b)]:
                problems.append("stage %s: %s (%g) is not below %s (%g)" % (STAGE_NAMES.get(s, s), NAMES[a],
                                medians[(s, a)], NAMES[b], medians[(s, b)]))
        if 2 in difficulties and 3 in difficulties and medians[(s, 3)] > 2 * medians[(s, 2)] + 5:
            problems.append("stage %s: Lunatic (%g) is more than twice Hard (%g) and 5" % (
                STAGE_NAMES.get(s, s), medians[(s, 3)], medians[(s, 2)]))
        if s >= 2 and 1 in difficulties and medians[(s, 1)] < 1:
            problems.append("stage %s: no hit at Normal" % STAGE_NAMES.get(s, s))
    for d in difficulties:
        if d == 0:
            continue
        for a, b in zip(stages, stages[1:]):
            if not medians[(a, d)] < medians[(b, d)]:
                problems.append("%s: stage %s (%g) is not below stage %s (%g)" % (NAMES[d], STAGE_NAMES.get(a, a),
                                medians[(a, d)], STAGE_NAMES.get(b, b), medians[(b, d)]))
    for s, d, name, share, total in shares:
        if share > 40 and total >= len(seeds):
            problems.append("stage %s %s: %s holds %d%% of the hits" % (STAGE_NAMES.get(s, s), NAMES[d], name,
                                                                      round(share)))
    print("Rules: at each stage Easy < Normal < Hard < Lunatic (Easy may be 0), Lunatic at most twice Hard")
    print("and a few, Normal at least 1 from stage 2 on, from Normal up each stage above the one before,")
    print("no card more than 40 % of a stage's hits.")
    for problem in problems:
        print("  not met: " + problem)
    if not problems:
        print("  all met")


STAGE_NAMES = {5: "extra"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "game"))
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--stages", default="1,2,3,4,5")
    parser.add_argument("--difficulties", default="0,1,2,3")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--invulnerable", action="store_true")
    parser.add_argument("--hits", action="store_true", help="hits with 99 lives, per stage and per card")
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    stages = [int(s) for s in args.stages.split(",")]
    difficulties = [int(d) for d in args.difficulties.split(",")]
    seeds = [1] if args.invulnerable else list(range(1, args.seeds + 1))

    if args.hits:
        seeds = list(range(1, args.seeds + 1))
        with tempfile.TemporaryDirectory(prefix="orbweave-curve-") as scratch:
            with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                jobs = {(s, d, seed): pool.submit(run_hits, game, scratch, s, d, seed)
                        for s in stages for d in difficulties for seed in seeds}
                results = {key: job.result() for key, job in jobs.items()}
        print_hits(stages, difficulties, seeds, results)
        return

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
