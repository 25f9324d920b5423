"""A virtual X display (Xvfb) for the benchmarks that time a real window: no vsync, software OpenGL."""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def start_display():
    """Starts Xvfb on the first free display; returns the server's process and the DISPLAY value."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                              pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as answer:
        number = answer.readline().strip()
    if not number:
        sys.exit("Xvfb did not start (install the xvfb package)")
    return server, f":{number}"


@contextlib.contextmanager
def window_bench(bin_dir, prefix, **settings):
    """A display of its own, the environment that draws on it through Mesa on one thread (plus `settings`),
    a scratch folder, and the bare SDL program's scene written into it by the render benchmark. Yields
    (environment, scratch, bare scene); the display and the folder go at exit."""
    server, display = start_display()
    scratch = Path(tempfile.mkdtemp(prefix=prefix))
    environment = {key: value for key, value in os.environ.items()
                   if key not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER")}
    environment.update(DISPLAY=display, LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "1"), **settings)
    try:
        assets = scratch / "assets"
        subprocess.run([str(bin_dir / "render_bench"), "--write-assets", str(assets)], check=True,
                       stdout=subprocess.DEVNULL)
        yield environment, scratch, assets / "scenes" / "BenchSprites.json"
    finally:
        server.kill()
        server.wait()
        shutil.rmtree(scratch, ignore_errors=True)


def print_bound(name, figure, limit, beside=""):
    """The bound's line on a ratio, as the other benchmarks print theirs; whether it held."""
    held = figure <= limit
    print(f"\n{'bound':<58} {'figure':>10} {'limit':>8}")
    print(f"{name:<58} {figure:>10.3f} {limit:>8.2f}  {'ok' if held else 'BROKEN'}{beside}")
    return held
