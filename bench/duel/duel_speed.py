#!/usr/bin/env python3
"""How much faster than real time a headless bot duel runs, beside the bare physics of its world.

Usage: bench/duel/duel_speed.py [BUILD_BIN_DIR]
For each seed 1 to 10 the duel is first played to find the second its result panel shows (a search on the
run's report, so the timed run is the duel itself and not the idle panel after it). Then the timed run:
`longdraw --headless --scene Game --pref GAMEMODE=1 --bot --seed S --seconds END`, drawing nothing, with the
physics at 0.002 s. Beside it, duel_physics steps the same scene's boxes and a flying projectile in bare
Bullet for as long. The bound is the median over the ten seeds of the game's wall milliseconds per simulated
second once started (its wall time less a one-frame run's) over bare Bullet's, measured in the same run: at
most 1.5. A ratio, because the machine's own speed moves by half within an hour. The real-time figure
(simulated seconds over wall seconds, process start-up included) is printed beside it; on a quiet machine
it reaches about 800x. Exits non-zero when the bound is broken.
"""
import json
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

BIN = Path(sys.argv[1] if len(sys.argv) > 1 else "build/release/bin").resolve()
SCENE = BIN / "assets" / "scenes" / "Game.json"
BOUND = 1.5
LONGEST = 900
RESULTS = ("You have Won the game!", "You have Lost :(")


def duel(seed, seconds, scratch):
    """Wall seconds of one run and whether its report shows a result."""
    prefs = scratch / f"prefs-{seed}-{seconds}"
    report = scratch / f"report-{seed}-{seconds}.json"
    command = [str(BIN / "longdraw"), "--headless", "--scene", "Game", "--pref", "GAMEMODE=1", "--bot",
               "--seed", str(seed), "--seconds", str(seconds), "--prefs", str(prefs), "--report", str(report)]
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    texts = [entry["text"] for entry in json.loads(report.read_text())["texts"]]
    return elapsed, any(text in RESULTS for text in texts)


def end_of_duel(seed, scratch):
    """The whole second in which the result panel first shows."""
    if not duel(seed, LONGEST, scratch)[1]:
        sys.exit(f"seed {seed}: no result within {LONGEST} s")
    low, high = 0, LONGEST
    while high - low > 1:
        middle = (low + high) // 2
        low, high = (low, middle) if duel(seed, middle, scratch)[1] else (middle, high)
    return high


def start_up(scratch):
    """Wall seconds of a run of one frame: the process start and the scene load every timed run includes."""
    times = []
    for i in range(5):
        command = [str(BIN / "longdraw"), "--headless", "--scene", "Game", "--pref", "GAMEMODE=1", "--frames",
                   "1", "--prefs", str(scratch / f"prefs-start-{i}")]
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def bare_physics_ms(seconds):
    output = subprocess.run([str(BIN / "duel_physics"), str(SCENE), str(seconds)], check=True,
                            capture_output=True, text=True).stdout
    return float(output)


def main():
    scratch = Path(tempfile.mkdtemp(prefix="longdraw-duel-bench-"))
    speeds, costs = [], []
    opening = start_up(scratch)
    print(f"start-up and scene load: {opening:.3f} s of every run")
    print(f"{'seed':>4} {'duel s':>7} {'wall s':>7} {'game x':>8} {'after start-up x':>17} {'game ms/s':>10}"
          f" {'physics ms/s':>13} {'physics x':>10}")
    for seed in range(1, 11):
        seconds = end_of_duel(seed, scratch)
        wall, finished = duel(seed, seconds, scratch)
        if not finished:
            sys.exit(f"seed {seed}: the timed run ended without its result")
        physics = bare_physics_ms(seconds)
        speed = seconds / wall
        speeds.append(speed)
        running = max(wall - opening, 1e-6)
        game = 1000 * running / seconds
        costs.append(game / physics)
        print(f"{seed:>4} {seconds:>7} {wall:>7.3f} {speed:>8.0f} {seconds / running:>17.0f}"
              f" {game:>10.3f} {physics:>13.3f} {1000 / physics:>10.0f}")
    cost = statistics.median(costs)
    print(f"headless bot duel, median of seeds 1-10: {statistics.median(speeds):.0f}x real time")
    print(f"\n{'bound':<58} {'figure':>10} {'limit':>8}")
    verdict = "ok" if cost <= BOUND else "BROKEN"
    print(f"{'game ms per simulated s / bare physics (ratio)':<58} {cost:>10.3f} {BOUND:>8.2f}  {verdict}")
    return 0 if cost <= BOUND else 1


if __name__ == "__main__":
    sys.exit(main())
