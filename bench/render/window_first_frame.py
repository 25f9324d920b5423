#!/usr/bin/env python3
"""Time from process start to the first frame presented in a window, on a machine with no sound device.

Usage: bench/render/window_first_frame.py BUILD_BIN_DIR
Starts its own virtual X display (Xvfb, 1280x720) and times the game's normal start (`longdraw` in a window
on its boot scene, settings in a fresh folder) to the line "first frame presented", which it prints once its
first frame is presented when LONGDRAW_MARK_FIRST_FRAME is set; the process is stopped there. Beside it,
the bare SDL program of the render benchmark (bare_sdl_frame: a window, an OpenGL renderer, 300 sprites and
20 labels) is timed the same way: what a window through OpenGL costs on this machine at all. Both draw
through Mesa's software OpenGL on one thread (LP_NUM_THREADS=1); no sound device is opened before the first
frame. ROUNDS (default 15) runs of each, taken in alternation; both link the same shared SDL libraries, and
the bound is on the ratio of the medians, game to bare program: at most 1.25. Everything it makes goes at
exit. Exits non-zero when the bound is broken.
"""
import os
import signal
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from virtual_display import print_bound, window_bench  # noqa: E402

BIN = Path(sys.argv[1] if len(sys.argv) > 1 else "build/release/bin").resolve()
BOUND_RATIO = 1.25
ROUNDS = int(os.environ.get("ROUNDS", "15"))
MARK = b"first frame presented"


def milliseconds_to_first_frame(command, environment):
    start = time.perf_counter()
    child = subprocess.Popen(command, env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    for line in child.stdout:
        if line.strip() == MARK:
            elapsed = time.perf_counter() - start
            child.send_signal(signal.SIGKILL)
            child.wait()
            return elapsed * 1000
    child.wait()
    sys.exit(f"{command[0]} ended without presenting a frame: {child.stderr.read().decode()}")


def main():
    with window_bench(BIN, "longdraw-window-bench-", LONGDRAW_MARK_FIRST_FRAME="1") as (environment, scratch,
                                                                                      bare_scene):
        bare = [str(BIN / "bare_sdl_frame"), str(bare_scene), "2"]
        game_runs, bare_runs = [], []
        for round_number in range(ROUNDS):
            # A fresh settings folder each time: the start of a first run, with nothing kept from the last.
            game = [str(BIN / "longdraw"), "--windowed", "--prefs", str(scratch / f"prefs-{round_number}"),
                    "--verbose"]
            game_runs.append(milliseconds_to_first_frame(game, environment))
            bare_runs.append(milliseconds_to_first_frame(bare, environment))

    game_ms, bare_ms = statistics.median(game_runs), statistics.median(bare_runs)
    print(f"window first frame: game {game_ms:.1f} ms (from {min(game_runs):.0f} to {max(game_runs):.0f}), "
          f"bare SDL program {bare_ms:.1f} ms (from {min(bare_runs):.0f} to {max(bare_runs):.0f}); "
          f"medians of {ROUNDS}, Xvfb, Mesa's software OpenGL on one thread")
    held = print_bound("window: first frame / bare program's (ratio)", game_ms / bare_ms, BOUND_RATIO,
                       f"   (game {game_ms:.1f} ms, bare SDL program {bare_ms:.1f} ms)")
    return 0 if held else 1

if __name__ == "__main__":
    sys.exit(main())
