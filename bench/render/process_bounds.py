#!/usr/bin/env python3
"""Start-up and peak memory of the game against the bare SDL program, measured side by side in one run.

Usage: bench/render/process_bounds.py BUILD_BIN_DIR
Both draw through OpenGL with no window (SDL's offscreen driver; headless, the game would otherwise
draw in software). Start-up is process start to the first
presented frame (the game on its sample scene, the bare program on its quads), a median of 15 runs each,
taken in alternation. Memory is the peak resident size of a one-minute run (3600 frames at 1/60 s) of the
same 300-sprite, 20-label frame on both sides. Exits non-zero when a bound is broken.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

BIN = Path(sys.argv[1] if len(sys.argv) > 1 else "build/release/bin").resolve()
# The same renderer on both sides: OpenGL, which the game uses in a window.
ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_RENDER_DRIVER="opengl")


def run(command):
    """Wall seconds and peak resident kilobytes of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(command, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command[0]} failed: {child.stderr.read().decode()}")
    return elapsed, usage.ru_maxrss


def main():
    scratch = Path(tempfile.mkdtemp(prefix="longdraw-bench-"))
    shot = str(scratch / "shot.png")
    game_first = [str(BIN / "longdraw"), "--headless", "--frames", "1", "--prefs", str(scratch / "prefs"),
                  "--screenshot", shot]
    bare_first = [str(BIN / "bare_sdl_frame"), "1", shot]
    game_times, bare_times = [], []
    for _ in range(15):
        game_times.append(run(game_first)[0])
        bare_times.append(run(bare_first)[0])

    # The benchmark frame as a scene; render_bench writes the same assets.
    assets = Path(tempfile.gettempdir()) / "longdraw-bench" / "render-assets"
    if not (assets / "scenes" / "BenchSprites.json").exists():
        subprocess.run([str(BIN / "render_bench"), "--benchmark_filter=engineFrame", "--benchmark_min_time=0.01"],
                       env=ENV, check=True, stdout=subprocess.DEVNULL)
    _, game_memory = run([str(BIN / "longdraw"), "--headless", "--seconds", "60", "--assets", str(assets),
                          "--scene", "BenchSprites", "--prefs", str(scratch / "prefs"), "--screenshot", shot])
    _, bare_memory = run([str(BIN / "bare_sdl_frame"), "3600", shot])

    startup = statistics.median(game_times) / statistics.median(bare_times)
    memory = game_memory / bare_memory
    print(f"start-up to first frame: game {statistics.median(game_times) * 1000:.1f} ms, "
          f"bare {statistics.median(bare_times) * 1000:.1f} ms (medians of 15)")
    print(f"peak memory of a one-minute run: game {game_memory / 1024:.1f} MiB, bare {bare_memory / 1024:.1f} MiB")
    print(f"\n{'bound':<58} {'figure':>10} {'limit':>8}")
    held = True
    for what, figure, limit in [("start-up / bare program's start-up (ratio)", startup, 1.5),
                                ("peak memory / bare program's (ratio)", memory, 1.3)]:
        ok = figure <= limit
        held = held and ok
        print(f"{what:<58} {figure:>10.3f} {limit:>8.2f}  {'ok' if ok else 'BROKEN'}")
    sys.exit(0 if held else 1)


if __name__ == "__main__":
    main()
