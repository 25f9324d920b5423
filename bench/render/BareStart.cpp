// The least a headless start of the game can cost here, for the start-up benchmark:
//   bare_start ASSETS BODY_FONT DISPLAY_FONT
// links what the game links (SDL2 with its image and font libraries, Bullet, nlohmann-json, the C++
// library), does what a headless start must: reads and parses the settings asset, the build list and its
// first scene, opens the two fonts texts are measured in, makes a physics world with small pools and steps
// it once; then prints the benchmark's line. Nothing of SDL's video or sound starts, as in a headless game.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <btBulletDynamicsCommon.h>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in{file};
    return nlohmann::json::parse(in);
}

bool opens(const char* font) {
    TTF_Font* face = TTF_OpenFont(font, 16);
    TTF_CloseFont(face);
    return face != nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: bare_start ASSETS BODY_FONT DISPLAY_FONT\n", stderr);
        return 2;
    }
    const std::filesystem::path assets{argv[1]};
    try {
        const nlohmann::json settings = readJson(assets / "Setting" / "GameSetting.json");
        const std::string first = readJson(assets / "scenes" / "build.json").at("scenes").at(0);
        const nlohmann::json scene = readJson(assets / "scenes" / (first + ".json"));
        if (TTF_Init() != 0 || !opens(argv[2]) || !opens(argv[3]))
            throw std::runtime_error(TTF_GetError());
        btDefaultCollisionConstructionInfo pools;
        pools.m_defaultMaxPersistentManifoldPoolSize = 256;
        pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        btDefaultCollisionConfiguration configuration{pools};
        btCollisionDispatcher dispatcher{&configuration};
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
        world.stepSimulation(1.0f / 60);
        // One call into the image library too, so the linker keeps it as the game's does.
        if (!IMG_Linked_Version() || settings.is_null() || scene.is_null())
            throw std::runtime_error("a library did not answer");
        TTF_Quit();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bare_start: %s\n", error.what());
        return 1;
    }
    std::puts("first frame presented");
    std::fflush(stdout);
    return 0;
}
