#pragma once

#include <thread>

namespace engine {

// Loads Mesa's OpenGL driver (and the LLVM it links) on a thread of its own, which takes tens of
// milliseconds of relocating: made before SDL connects to the display, the window's renderer then finds
// the driver in memory. The driver is the file the DRI loader would open (LIBGL_DRIVERS_PATH, else the
// dri folder beside Mesa's GLX library); where there is none (another vendor's OpenGL, no Mesa), nothing
// is loaded. Xlib comes with SDL, before main, and is safe for threads from its load on, so the loader's
// thread never starts it. The driver is waited for before anything of OpenGL is asked for (wait();
// destroying it waits too), so the two loads of it never overlap. Only on Linux desktops; elsewhere it does
// nothing.
class GlDriverPreload {
public:
    GlDriverPreload();
    ~GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

    // Returns once the driver is loaded (or known to be missing).
    void wait();

private:
    std::thread loader;
};

} // namespace engine
