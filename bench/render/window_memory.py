#!/usr/bin/env python3
"""Peak resident memory of a bot duel in a window, above the bare SDL program's in the same window system.

Usage: bench/render/window_memory.py BUILD_BIN_DIR
Starts its own virtual X display (Xvfb, 1280x720) and plays `longdraw --windowed --scene Game --bot` for
DUEL_SECONDS (default 20) of wall time, settings in a fresh folder; beside it the bare SDL program of the render
benchmark (a window, an OpenGL renderer, 300 sprites and 20 labels) draws 3000 frames. Both draw through
Mesa's software OpenGL on one thread (LP_NUM_THREADS=1), whose driver and LLVM are most of either's
resident size; both link the same shared SDL libraries. The figure is the ratio of the game's peak resident
size to the bare program's, medians of ROUNDS (default 3) runs of each taken in alternation. The bound: at
most 1.5, well below the 1.84 the game held before its art pages and large buffers left memory once used
(187.3 MiB against 101.6 MiB, measured side by side on one machine). Everything it makes goes at exit. Exits
non-zero when the bound is broken.
"""
import os
import statistics
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from virtual_display import print_bound, window_bench  # noqa: E402

BIN = Path(sys.argv[1] if len(sys.argv) > 1 else "build/release/bin").resolve()
BOUND_RATIO = 1.5
ROUNDS = int(os.environ.get("ROUNDS", "3"))
DUEL_SECONDS = os.environ.get("DUEL_SECONDS", "20")


def peak_resident_mib(command, environment):
    """Runs the command to its end; its peak resident size as the kernel counted it."""
    child = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"{command[0]} failed: {child.stderr.read().decode()}")
    return usage.ru_maxrss / 1024


def main():
    with window_bench(BIN, "longdraw-window-memory-") as (environment, scratch, bare_scene):
        bare = [str(BIN / "bare_sdl_frame"), str(bare_scene), "3000"]
        game_runs, bare_runs = [], []
        for round_number in range(ROUNDS):
            game = [str(BIN / "longdraw"), "--windowed", "--scene", "Game", "--pref", "GAMEMODE=1", "--bot",
                    "--seed", "1", "--seconds", DUEL_SECONDS, "--prefs", str(scratch / f"prefs-{round_number}")]
            game_runs.append(peak_resident_mib(game, environment))
            bare_runs.append(peak_resident_mib(bare, environment))

    game_mib, bare_mib = statistics.median(game_runs), statistics.median(bare_runs)
    print(f"peak resident memory in a window: game's {DUEL_SECONDS} s bot duel {game_mib:.1f} MiB, bare SDL program "
          f"{bare_mib:.1f} MiB; medians of {ROUNDS}, Xvfb, Mesa's software OpenGL on one thread")
    held = print_bound("window: duel resident / bare program's (ratio)", game_mib / bare_mib, BOUND_RATIO,
                       f"   ({game_mib - bare_mib:.1f} MiB above)")
    return 0 if held else 1

if __name__ == "__main__":
    sys.exit(main())
