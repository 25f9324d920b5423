#!/usr/bin/env python3
"""How much of a core the windowed game takes while nothing moves: the menu, and a paused duel.

Usage: bench/cpu/idle_cpu.py [BUILD_BIN_DIR]
Each case runs `longdraw` in a window on a virtual X display (Xvfb), which has no vsync, drawn by SDL's
software renderer, with Mesa held to one thread (LP_NUM_THREADS=1). After a few seconds to settle (the duel is
paused by a scripted click on its pause button), the process's CPU time (user and system, all threads) is
read from /proc over 20 s of wall time. Each case runs three times; the bound is on the median: at most a third
of a core. Exits non-zero when it is broken.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from virtual_display import start_display  # noqa: E402

BIN = Path(sys.argv[1] if len(sys.argv) > 1 else "build/release/bin").resolve()
BOUND = 1 / 3
SETTLE = 4.0
MEASURE = float(os.environ.get("MEASURE", "20"))
ROUNDS = int(os.environ.get("ROUNDS", "3"))
CASES = {
    "menu": ["--scene", "Menu"],
    "paused duel": ["--scene", "Game", "--pref", "GAMEMODE=1", "--click", "PauseButton@2"],
}


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def share_of_a_core(display, arguments, prefs):
    environment = dict(os.environ, DISPLAY=display, SDL_RENDER_DRIVER=os.environ.get("SDL_RENDER_DRIVER", "opengl"),
                       LP_NUM_THREADS="1")
    environment.pop("WAYLAND_DISPLAY", None)
    environment.pop("SDL_VIDEODRIVER", None)
    command = [str(BIN / "longdraw"), "--windowed", "--prefs", str(prefs),
               "--seconds", str(SETTLE + MEASURE + 5)] + arguments
    game = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        time.sleep(SETTLE)
        if game.poll() is not None:
            sys.exit(f"{' '.join(command)} ended early: {game.stderr.read().decode()}")
        cpu, wall = cpu_seconds(game.pid), time.perf_counter()
        time.sleep(MEASURE)
        return (cpu_seconds(game.pid) - cpu) / (time.perf_counter() - wall)
    finally:
        game.kill()
        game.wait()


def main():
    server, display = start_display()
    scratch = Path(tempfile.mkdtemp(prefix="longdraw-cpu-bench-"))
    broken = False
    try:
        for name, arguments in CASES.items():
            shares = [share_of_a_core(display, arguments, scratch / f"prefs-{name}-{i}") for i in range(ROUNDS)]
            median = statistics.median(shares)
            verdict = "ok" if median <= BOUND else "BROKEN"
            broken = broken or median > BOUND
            runs = ", ".join(f"{share:.1%}" for share in shares)
            print(f"{name}: median {median:.1%} of a core over {MEASURE:.0f} s ({runs}); "
                  f"bound: at most {BOUND:.1%} {verdict}")
    finally:
        server.kill()
        server.wait()
        subprocess.run(["rm", "-rf", str(scratch)])
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
