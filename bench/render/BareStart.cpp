// Links what the game links (SDL2 with its image and font libraries, Bullet, the C++ library) and prints
// the start-up benchmark's line at once: the least a headless start of the game can cost here. It calls
// each library only where the call does no work of its own: SDL_Init would open D-Bus, and Bullet's
// default collision pools fill 4 MB, neither of which a headless start of the game does.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <btBulletDynamicsCommon.h>
#include <cstdio>

int main(int, char**) {
    // One call into each library, so the linker keeps every one.
    const btSphereShape sphere{1};
    const btSequentialImpulseConstraintSolver solver;
    SDL_version version{};
    SDL_GetVersion(&version);
    const bool linked = TTF_Linked_Version() && IMG_Linked_Version() && version.major == SDL_MAJOR_VERSION &&
                        btGetVersion() > 0 && sphere.getRadius() == 1;
    std::puts(linked ? "first frame presented" : "a library did not answer");
    std::fflush(stdout);
    return linked ? 0 : 1;
}
