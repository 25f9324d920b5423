// Loads what the game loads at start (SDL2 with its image and font libraries, Bullet, the C++ library) and
// prints the start-up benchmark's line at once: the least a headless start of the game can cost here.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <btBulletDynamicsCommon.h>
#include <cstdio>

int main(int, char**) {
    // One call into each library, so the linker keeps every one.
    const btDefaultCollisionConfiguration collision;
    const bool linked = TTF_Linked_Version() && IMG_Linked_Version() && SDL_Init(0) == 0;
    std::puts(linked ? "first frame presented" : "a library did not answer");
    std::fflush(stdout);
    SDL_Quit();
    return linked ? 0 : 1;
}
