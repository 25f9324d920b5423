// The bare program on its own, for the start-up and memory yardsticks:
//   bare_sdl_frame SCENE FRAMES [--software] [PNG]
// reads the benchmark scene file SCENE and draws FRAMES frames, saying "first frame presented" once the
// first is on its way to the screen; with --software it draws on a surface in memory as the game draws
// headless, and with PNG it writes the last frame there first, as the game's screenshot does.
#include "BareSdlScene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: bare_sdl_frame SCENE FRAMES [--software] [PNG]\n", stderr);
        return 2;
    }
    const long frames = std::strtol(argv[2], nullptr, 10);
    int next = 3;
    const bool software = argc > next && std::strcmp(argv[next], "--software") == 0;
    next += software ? 1 : 0;
    const char* screenshot = argc > next ? argv[next] : nullptr;
    try {
        BareSdlScene scene{1280, 720, argv[1], software};
        for (long i = 0; i < frames; ++i) {
            scene.frame(static_cast<float>(i) * 0.01f, i + 1 == frames ? screenshot : nullptr);
            if (i == 0) {
                std::puts("first frame presented");
                std::fflush(stdout);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bare_sdl_frame: %s\n", error.what());
        return 1;
    }
    return 0;
}
