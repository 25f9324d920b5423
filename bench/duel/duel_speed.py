#!/usr/bin/env python3
"""How much faster than real time a headless bot duel runs, beside the tight bare physics of its world.

Usage: bench/duel/duel_speed.py [BUILD_BIN_DIR]
For each seed 1 to 10 the duel is first played to find the second its result panel shows (a search on the
run's report, so the timed run is the duel itself and not the idle panel after it). Then, in turns, five
times: the timed run, `longdraw --headless --scene Game --pref GAMEMODE=1 --bot --seed S --seconds END`,
drawing nothing, with the physics at 0.002 s, which times its own frames (LONGDRAW_TIME_FRAMES: from the
first frame to the end of the last, start-up and scene load left out), and one round of duel_physics
stepping a tight bare world for as long: the statics the game's own world holds, asleep in Bullet's static
group, and a flying projectile, timed in its own loop. Both sides are timed on the process's CPU clock, the
same number of times, and each takes its median: on a shared machine the wall clock counts the slices the
core spends on others, which stretched one 40-80 ms run by up to 1.7 times. The bound is the median over the
ten seeds of the game's CPU milliseconds per simulated second over bare Bullet's: at most 1.25; the spread
over the seeds is printed beside it. A ratio, because the machine's own speed moves by half within an hour.
The real-time figure (simulated seconds over wall seconds, process start-up included) is printed too.
Everything it makes goes in one temporary folder, removed at the end. Exits non-zero when the bound is
broken.
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

BIN = Path(sys.argv[1] if len(sys.argv) > 1 else "build/release/bin").resolve()
BOUND = 1.25
LONGEST = 900
REPEATS = 5
RESULTS = ("You have Won the game!", "You have Lost :(")
TIMED = re.compile(r"frames timed: (\d+) in ([0-9.]+) s, cpu ([0-9.]+) s")


def timed_run(command, prefs):
    """Wall seconds of the whole process and CPU seconds of its frames, as the game timed them in its log."""
    start = time.perf_counter()
    subprocess.run([*command, "--prefs", str(prefs)], check=True, stdout=subprocess.DEVNULL,
                   env={**os.environ, "LONGDRAW_TIME_FRAMES": "1"})
    elapsed = time.perf_counter() - start
    found = TIMED.findall((prefs / "longdraw.log").read_text())
    if not found:
        sys.exit(f"{command[0]}: the run did not time its frames")
    return elapsed, float(found[-1][2])


def duel(seed, seconds, scratch, kind="probe"):
    """Wall seconds of one run, CPU seconds of its frames, and whether its report shows a result."""
    prefs = scratch / f"prefs-{kind}-{seed}-{seconds}"
    report = scratch / f"report-{kind}-{seed}-{seconds}.json"
    command = [str(BIN / "longdraw"), "--headless", "--scene", "Game", "--pref", "GAMEMODE=1", "--bot",
               "--seed", str(seed), "--seconds", str(seconds), "--report", str(report)]
    elapsed, frames = timed_run(command, prefs)
    texts = [entry["text"] for entry in json.loads(report.read_text())["texts"]]
    return elapsed, frames, any(text in RESULTS for text in texts)


def end_of_duel(seed, scratch):
    """The whole second in which the result panel first shows."""
    if not duel(seed, LONGEST, scratch)[2]:
        sys.exit(f"seed {seed}: no result within {LONGEST} s")
    low, high = 0, LONGEST
    while high - low > 1:
        middle = (low + high) // 2
        low, high = (low, middle) if duel(seed, middle, scratch)[2] else (middle, high)
    return high


def bare_physics_ms(seconds):
    """CPU milliseconds of one round of the tight bare world per simulated second."""
    output = subprocess.run([str(BIN / "duel_physics"), str(BIN / "assets"), str(seconds), "1"], check=True,
                            capture_output=True, text=True).stdout
    return float(output)


def spread(values):
    return f"{min(values):.3f} to {max(values):.3f}"


def main():
    scratch = Path(tempfile.mkdtemp(prefix="longdraw-duel-bench-"))
    speeds, costs = [], []
    print(f"{'seed':>4} {'duel s':>7} {'wall s':>7} {'frames cpu s':>13} {'game x':>8} {'game ms/s':>10}"
          f" {'tight physics ms/s':>19} {'ratio':>6}   (medians of {REPEATS} runs a side, CPU time)")
    try:
        for seed in range(1, 11):
            seconds = end_of_duel(seed, scratch)
            walls, game_runs, bare_runs = [], [], []
            for turn in range(REPEATS):
                wall, frames, finished = duel(seed, seconds, scratch, f"timed-{turn}")
                if not finished:
                    sys.exit(f"seed {seed}: the timed run ended without its result")
                walls.append(wall)
                game_runs.append(frames)
                bare_runs.append(bare_physics_ms(seconds))
            wall, frames = statistics.median(walls), statistics.median(game_runs)
            physics = statistics.median(bare_runs)
            speeds.append(seconds / wall)
            game = 1000 * frames / seconds
            costs.append(game / physics)
            print(f"{seed:>4} {seconds:>7} {wall:>7.3f} {frames:>9.3f} {seconds / wall:>8.0f} {game:>10.3f}"
                  f" {physics:>19.3f} {costs[-1]:>6.3f}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    cost = statistics.median(costs)
    print(f"headless bot duel, median of seeds 1-10: {statistics.median(speeds):.0f}x real time")
    print(f"game ms per simulated s / tight bare physics over the seeds: {spread(costs)}")
    print(f"\n{'bound':<58} {'figure':>10} {'limit':>8}")
    verdict = "ok" if cost <= BOUND else "BROKEN"
    print(f"{'game ms per simulated s / tight bare physics (median ratio)':<58} {cost:>10.3f} {BOUND:>8.2f}  {verdict}")
    return 0 if cost <= BOUND else 1


if __name__ == "__main__":
    sys.exit(main())
