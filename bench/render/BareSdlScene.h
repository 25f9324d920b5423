#pragma once

#include <SDL.h>
#include <string>
#include <vector>

// The yardstick: what a hand-written SDL program does to draw the benchmark frame. It reads the same scene
// file as the engine (scenes/BenchSprites.json: where each sprite sits and how it turns, and the labels'
// texts), then draws the sprites as rotated quads from one atlas texture in a single SDL_RenderGeometry call
// and the labels as texts rendered once and copied.
class BareSdlScene {
public:
    // Opens a renderer of the given size: OpenGL (or what SDL_RENDER_DRIVER names) in a hidden window, or
    // with `software` SDL's software renderer on a surface in memory, as the game draws headless.
    BareSdlScene(int width, int height, const char* sceneFile, bool software = false);
    ~BareSdlScene();
    BareSdlScene(const BareSdlScene&) = delete;
    BareSdlScene& operator=(const BareSdlScene&) = delete;

    // Draws and presents one frame; `turn` rotates the quads so nothing can be cached between frames.
    // With a `screenshot` path the frame is also written there as PNG before it is presented.
    void frame(float turn, const char* screenshot = nullptr);
    // What draws: "opengl", "software" ...
    std::string rendererName() const;

private:
    struct Sprite {
        float x, y, degrees;
    };
    std::vector<Sprite> placed;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* atlas = nullptr;
    std::vector<SDL_Texture*> texts;
    std::vector<SDL_FRect> textPlaces;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};
