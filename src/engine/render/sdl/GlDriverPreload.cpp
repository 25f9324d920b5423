#include "engine/render/sdl/GlDriverPreload.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>
#define LONGDRAW_PRELOAD_GL 1
#endif

namespace engine {

namespace {

#ifdef LONGDRAW_PRELOAD_GL
// The software driver: every driver of a current Mesa is one file under several names, so the one a GPU's
// driver opens later is this one too.
constexpr const char* driverFile = "swrast_dri.so";

std::filesystem::path driverFolder() {
    if (const char* chosen = std::getenv("LIBGL_DRIVERS_PATH"); chosen && *chosen) {
        const std::string folders{chosen};
        return folders.substr(0, folders.find(':'));
    }
    void* glx = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (!glx)
        glx = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!glx)
        return {};
    link_map* map = nullptr;
    std::filesystem::path folder;
    if (dlinfo(glx, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
        folder = std::filesystem::path{map->l_name}.parent_path() / "dri";
    // Kept loaded: SDL opens it next.
    return folder;
}

void preload() {
    const std::filesystem::path folder = driverFolder();
    std::error_code missing;
    if (folder.empty() || !std::filesystem::is_regular_file(folder / driverFile, missing))
        return;
    // As the DRI loader opens it, so its own dlopen finds it done; never closed, as it never is.
    dlopen((folder / driverFile).c_str(), RTLD_NOW | RTLD_GLOBAL);
}
#endif

} // namespace

GlDriverPreload::GlDriverPreload() {
#ifdef LONGDRAW_PRELOAD_GL
    try {
        loader = std::thread{preload};
    } catch (const std::system_error&) {
        // Loaded when the renderer needs it, as without this.
    }
#endif
}

void GlDriverPreload::wait() {
    if (loader.joinable())
        loader.join();
}

GlDriverPreload::~GlDriverPreload() { wait(); }

} // namespace engine
