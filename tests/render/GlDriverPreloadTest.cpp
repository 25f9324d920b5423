#include "engine/render/sdl/GlDriverPreload.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

// The driver's loader thread opens Mesa's GLX library, which needs Xlib, while SDL's video start calls
// into Xlib too: Xlib must be loaded, and safe for threads, before that thread exists. It comes with SDL
// at the program's start and makes itself safe as it loads; a build that brought it in later (SDL linked
// statically, or loading Xlib itself) would have the thread start it in the middle of SDL's video start.
TEST(GlDriverPreload, FindsXlibLoadedAndSafeForThreadsBeforeItsThreadStarts) {
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(xlib, nullptr) << "Xlib is not loaded with SDL";
    // Xlib's own lock, which XInitThreads makes.
    void** lock = static_cast<void**>(dlsym(xlib, "_Xglobal_lock"));
    ASSERT_NE(lock, nullptr);
    EXPECT_NE(*lock, nullptr) << "Xlib is not safe for threads";
    engine::GlDriverPreload preload;
    preload.wait();
}
