#!/usr/bin/env python3
"""Start-up and peak memory of the game against the bare SDL program, measured side by side in one run.

Usage: bench/render/process_bounds.py BUILD_BIN_DIR
Both sides read the same scene (the render benchmark's 300 sprites and 20 labels, written by render_bench
--write-assets). Start-up is process start to the line "first frame presented", which each side prints once
its first frame is presented (the game when LONGDRAW_MARK_FIRST_FRAME is set); the process is stopped there,
so neither the game's settings at exit nor the drivers' teardown count. Both draw through OpenGL offscreen;
a median of 15 runs each, taken in alternation. The game's headless start-up (no display at all, its own
assets and first scene) is timed the same way (45 runs each), with its CPU time beside it, against
bare_start, which links the same shared libraries and does the least a headless start must (the game's
settings asset, build list and first scene read, its two fonts opened, a physics world stepped once): most
of either is the dynamic loader's work, which the machine and its library versions set, so the bound is
the ratio (1.5).
Memory is measured over a 1200-frame run on both sides through SDL's software renderer on a surface in
memory (the game's headless path), whose size does not grow per frame; the offscreen OpenGL driver grows by
about 0.3 MB per presented frame in a bare program too, which would measure the driver. Both the peak
resident size and the peak private (anonymous) memory are printed; the bound is on the private memory,
what the program itself allocates, since the resident size also counts the pages of shared libraries that
every program using them shares. Everything it makes goes at exit. Exits non-zero when a bound is broken.
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

BIN = Path(sys.argv[1] if len(sys.argv) > 1 else "build/release/bin").resolve()
# Mesa's software rasteriser on one thread, as in render_bench: steadier on a shared machine.
OPENGL = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_RENDER_DRIVER="opengl", LONGDRAW_MARK_FIRST_FRAME="1",
              LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "1"))
HEADLESS = dict(os.environ, LONGDRAW_MARK_FIRST_FRAME="1")
SOFTWARE = {key: value for key, value in os.environ.items() if key != "SDL_RENDER_DRIVER"}
MARK = b"first frame presented"
# Where the game finds its fonts on Debian, for the bare start to open the same files.
BODY_FONTS = ["fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]
DISPLAY_FONTS = ["fonts/Quicksand-Bold.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]


def first_font(candidates):
    """The first of the files that exists, a relative one read in the game's assets."""
    for candidate in candidates:
        if (BIN / "assets" / candidate).is_file():
            return str(BIN / "assets" / candidate)
    sys.exit(f"none of the fonts {candidates} is installed (install fonts-dejavu-core and fonts-quicksand)")


def time_to_first_frame(command, env=OPENGL):
    """Wall seconds from start to the marker line, and the CPU seconds spent by then; stopped there."""
    start = time.perf_counter()
    child = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    for line in child.stdout:
        if line.strip() == MARK:
            elapsed = time.perf_counter() - start
            # Not child.send_signal, which reaps a child that already ended and leaves wait4 nothing.
            os.kill(child.pid, signal.SIGKILL)
            _, _, usage = os.wait4(child.pid, 0)
            child.returncode = -signal.SIGKILL
            return elapsed, usage.ru_utime + usage.ru_stime
    child.wait()
    sys.exit(f"{command[0]} ended without presenting a frame: {child.stderr.read().decode()}")


def private_kilobytes(pid):
    """The resident anonymous memory of a running process, or None once it is gone."""
    try:
        for line in Path(f"/proc/{pid}/status").read_text().splitlines():
            if line.startswith("RssAnon:"):
                return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        return None
    return None


def peak_memory(command):
    """Peak resident and peak private (anonymous) kilobytes of a whole run; private sampled every 2 ms."""
    child = subprocess.Popen(command, env=SOFTWARE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    private = 0
    while True:
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid:
            break
        private = max(private, private_kilobytes(child.pid) or 0)
        time.sleep(0.002)
    if status != 0:
        sys.exit(f"{command[0]} failed with status {status}")
    return usage.ru_maxrss, private


def main():
    scratch = Path(tempfile.mkdtemp(prefix="longdraw-process-bench-"))
    try:
        assets = scratch / "assets"
        subprocess.run([str(BIN / "render_bench"), "--write-assets", str(assets)], check=True)
        scene = str(assets / "scenes" / "BenchSprites.json")
        shot = str(scratch / "shot.png")
        game = [str(BIN / "longdraw"), "--headless", "--assets", str(assets), "--scene", "BenchSprites",
                "--prefs", str(scratch / "prefs"), "--screenshot", shot]
        headless = [str(BIN / "longdraw"), "--headless", "--prefs", str(scratch / "prefs"), "--frames", "2",
                    "--verbose"]
        fonts = [first_font(BODY_FONTS), first_font(DISPLAY_FONTS)]
        game_times, bare_times, headless_runs, floor_runs = [], [], [], []
        for _ in range(15):
            game_times.append(time_to_first_frame(game + ["--frames", "2", "--verbose"])[0])
            bare_times.append(time_to_first_frame([str(BIN / "bare_sdl_frame"), scene, "2"])[0])
            # A headless start takes about 10 ms, so one preemption on a busy machine moves it by a tenth:
            # three of each per round.
            for _ in range(3):
                headless_runs.append(time_to_first_frame(headless, HEADLESS))
                floor_runs.append(time_to_first_frame([str(BIN / "bare_start"), str(BIN / "assets"), *fonts],
                                                      HEADLESS))
        game_memory = peak_memory(game + ["--frames", "1200"])
        bare_memory = peak_memory([str(BIN / "bare_sdl_frame"), scene, "1200", "--software", shot])
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    startup = statistics.median(game_times) / statistics.median(bare_times)
    print(f"start-up to the first presented frame: game {statistics.median(game_times) * 1000:.1f} ms, "
          f"bare {statistics.median(bare_times) * 1000:.1f} ms (medians of 15, OpenGL offscreen)")
    headless_ms = statistics.median(wall for wall, _ in headless_runs) * 1000
    floor_ms = statistics.median(wall for wall, _ in floor_runs) * 1000
    print(f"headless start-up to the first frame: game {headless_ms:.1f} ms, "
          f"{statistics.median(cpu for _, cpu in headless_runs) * 1000:.1f} ms of CPU; a bare headless start "
          f"{floor_ms:.1f} ms, {statistics.median(cpu for _, cpu in floor_runs) * 1000:.1f} ms of CPU "
          f"(medians of 45)")
    print(f"peak resident memory of 1200 frames in software: game {game_memory[0] / 1024:.1f} MiB, "
          f"bare {bare_memory[0] / 1024:.1f} MiB ({game_memory[0] / bare_memory[0]:.3f}x)")
    print(f"peak private memory of 1200 frames in software: game {game_memory[1] / 1024:.1f} MiB, "
          f"bare {bare_memory[1] / 1024:.1f} MiB")
    print(f"\n{'bound':<58} {'figure':>10} {'limit':>8}")
    held = True
    for what, figure, limit in [("start-up / bare program's start-up (ratio)", startup, 1.5),
                                ("peak private memory / bare program's (ratio)",
                                 game_memory[1] / bare_memory[1], 1.3),
                                ("headless start-up / bare headless start's (ratio)",
                                 headless_ms / floor_ms, 1.5)]:
        ok = figure <= limit
        held = held and ok
        print(f"{what:<58} {figure:>10.3f} {limit:>8.2f}  {'ok' if ok else 'BROKEN'}")
    sys.exit(0 if held else 1)


if __name__ == "__main__":
    main()
