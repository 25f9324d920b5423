// The bare program on its own, for the start-up and memory yardsticks:
//   bare_sdl_frame FRAMES [PNG]   draws FRAMES frames (1 measures the time to the first presented frame),
//                                 writing the last to PNG first when asked, as the game's screenshot does
#include "BareSdlScene.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
    try {
        BareSdlScene scene{1280, 720};
        for (long i = 0; i < frames; ++i)
            scene.frame(static_cast<float>(i) * 0.01f, i + 1 == frames && argc > 2 ? argv[2] : nullptr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bare_sdl_frame: %s\n", error.what());
        return 1;
    }
    return 0;
}
