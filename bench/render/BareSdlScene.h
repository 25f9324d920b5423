#pragma once

#include <SDL.h>
#include <vector>

// The yardstick: what a hand-written SDL program does to draw the benchmark frame. 300 rotated quads from
// one atlas texture in a single SDL_RenderGeometry call, and 20 text labels rendered once and copied.
class BareSdlScene {
public:
    static constexpr int sprites = 300;
    static constexpr int labels = 20;

    // Opens an offscreen (or, failing that, software) renderer of the given size.
    BareSdlScene(int width, int height);
    ~BareSdlScene();
    BareSdlScene(const BareSdlScene&) = delete;
    BareSdlScene& operator=(const BareSdlScene&) = delete;

    // Draws and presents one frame; `turn` rotates the quads so nothing can be cached between frames.
    // With a `screenshot` path the frame is also written there as PNG before it is presented.
    void frame(float turn, const char* screenshot = nullptr);

private:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* atlas = nullptr;
    std::vector<SDL_Texture*> texts;
    std::vector<SDL_FRect> textPlaces;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};
