#!/usr/bin/env python3
"""How fast a headless replay of a whole duel runs, beside the headless bot duel it was recorded from.

Usage: bench/replay/replay_speed.py [BUILD_BIN_DIR]
For each seed 1 to 10 a bot duel is recorded once to find the frame of its result (the last checkpoint of
its recording), then, in turns, the bot duel up to four seconds after that (so the full-screen ad that
follows the result has closed: a run that ends behind an ad spends frames its recording cannot hold)
(`longdraw --headless --scene Game --pref GAMEMODE=1 --bot --seed S --seconds END`) and the replay of the recording it leaves (`longdraw
--headless --replay FILE`), both drawing nothing and timing their own frames. Each replay's report must be
the bot run's (but for the banners of achievements the bot run earned, which a playback never earns),
beside how its playback went, which must have met every checkpoint. The bound is the duel
benchmark's, measured the same way: in each turn one round of the tight bare world of the same statics
too, every side timed on the process's CPU clock and taken as its median over the turns; the bound is the
median over the ten seeds of the replay's CPU milliseconds per simulated second of frames over the bare
world's, at most 1.25; the spread over the seeds is printed beside it. The replay's speed over the bot duel's is printed too; they do the same
work, so it sits about 1 and moves with the machine's noise either side. Everything it makes goes in one
temporary folder, removed at the end. Exits non-zero when the bound is broken.
"""
import json
import math
import shutil
import statistics
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "duel"))
from duel_speed import BOUND, REPEATS, bare_physics_ms, spread, timed_run  # noqa: E402

BIN = Path(sys.argv[1] if len(sys.argv) > 1 else "build/release/bin").resolve()
LONGEST = 900


def run(arguments, prefs):
    """CPU seconds of the run's frames, as it timed them."""
    return timed_run([str(BIN / "longdraw"), "--headless", *arguments], prefs)[1]


def newest_recording(prefs):
    return sorted((prefs / "replays").glob("match-*.json"))[-1]


def result_frame(recording):
    body = json.loads(json.loads(recording.read_text())["recording"])
    marks = [mark for mark in body["checkpoints"] if "result" in mark["facts"]]
    if not marks:
        sys.exit(f"{recording}: the duel had no result within {LONGEST} s")
    return marks[-1]["frame"]


def without_achievements(report):
    """The report without the banners of achievements earned: a replay's playback earns none, so only the
    bot run shows them."""
    report["texts"] = [entry for entry in report["texts"] if not entry["object"].startswith("AchievementBanner")]
    return report


def main():
    scratch = Path(tempfile.mkdtemp(prefix="longdraw-replay-bench-"))
    bot_speeds, replay_speeds, ratios, costs = [], [], [], []
    print(f"{'seed':>4} {'duel s':>7} {'bot cpu s':>13} {'replay cpu s':>16} {'bot x':>8} {'replay x':>9}"
          f" {'replay/bot':>11} {'ratio':>6}")
    try:
        for seed in range(1, 11):
            duel = ["--scene", "Game", "--pref", "GAMEMODE=1", "--bot", "--seed", str(seed)]
            probe = scratch / f"probe-{seed}"
            run([*duel, "--seconds", str(LONGEST)], probe)
            seconds = math.ceil(result_frame(newest_recording(probe)) / 60) + 4
            bot_times, replay_times, bare_runs = [], [], []
            for turn in range(REPEATS):
                prefs = scratch / f"prefs-{seed}-{turn}"
                played, replayed = scratch / f"played-{seed}-{turn}.json", scratch / f"replayed-{seed}-{turn}.json"
                bot_times.append(run([*duel, "--seconds", str(seconds), "--report", str(played)], prefs))
                recording = newest_recording(prefs)
                replay_times.append(run(["--replay", str(recording), "--report", str(replayed)], prefs))
                # The replay's report adds how its playback went: it must have met every checkpoint.
                again = json.loads(replayed.read_text())
                went_its_own_way = again.pop("replay", {}).get("wentItsOwnWay")
                if without_achievements(json.loads(played.read_text())) != again or went_its_own_way is not None:
                    sys.exit(f"seed {seed}: the replay's report is not the duel's ({went_its_own_way})")
                bare_runs.append(bare_physics_ms(seconds))
            bot, replay = statistics.median(bot_times), statistics.median(replay_times)
            ratio = statistics.median(b / r for b, r in zip(bot_times, replay_times))
            bot_speeds.append(seconds / bot)
            replay_speeds.append(seconds / replay)
            ratios.append(ratio)
            costs.append(1000 * replay / seconds / statistics.median(bare_runs))
            print(f"{seed:>4} {seconds:>7} {bot:>13.3f} {replay:>16.3f} {seconds / bot:>8.0f}"
                  f" {seconds / replay:>9.0f} {ratio:>11.2f} {costs[-1]:>6.3f}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"median: bot {statistics.median(bot_speeds):.0f}x real time, replay"
          f" {statistics.median(replay_speeds):.0f}x, replay speed over bot speed {statistics.median(ratios):.2f}")
    print(f"replay ms per simulated s / tight bare physics over the seeds: {spread(costs)}")
    cost = statistics.median(costs)
    verdict = "ok" if cost <= BOUND else "BROKEN"
    print(f"bound replay ms per simulated s / tight bare physics (median ratio) <= {BOUND}: {cost:.3f} {verdict}")
    sys.exit(0 if cost <= BOUND else 1)


if __name__ == "__main__":
    main()
