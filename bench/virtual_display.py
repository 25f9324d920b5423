"""A virtual X display (Xvfb) for the benchmarks that time a real window: no vsync, software OpenGL."""
import os
import subprocess
import sys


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
