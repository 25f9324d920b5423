/*
 * Passes drawing calls on to another device while keeping a copy of them in SDL's own vertex
 * format, then replays the copy through a plain SDL renderer. A recorded frame is a background and
 * its batches in drawing order. Batches name textures by the engine's pointer, which the replay
 * maps to textures of its own with the same size.
 */
#include "DrawTap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.5 gives 255.
Uint8 channel(float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }
} // namespace

void DrawTap::beginFrame(engine::Color background) {
    inner.beginFrame(background);
    if (recording)
        recorded.push_back({{channel(background.r), channel(background.g), channel(background.b), 255}, {}});
}

void DrawTap::drawTriangles(const engine::DeviceTexture* texture, std::span<const engine::Vertex> vertices,
                            std::span<const int> indices) {
    inner.drawTriangles(texture, vertices, indices);
    // Triangles that arrive before the first recorded beginFrame have no frame to join, so they
    // are drawn but not kept.
    if (!recording || recorded.empty())
        return;
    // The spans only view the caller's data, so the batch takes copies that last until the replay.
    Batch batch{texture, {}, {indices.begin(), indices.end()}};
    for (const engine::Vertex& vertex : vertices)
        batch.vertices.push_back({{vertex.position.x, vertex.position.y},
                                  {channel(vertex.color.r), channel(vertex.color.g), channel(vertex.color.b),
                                   channel(vertex.color.a)},
                                  {vertex.uv.x, vertex.uv.y}});
    if (texture)
        sizes[texture] = {texture->width(), texture->height()};
    recorded.back().batches.push_back(std::move(batch));
}

BareReplay::BareReplay(int width, int height, const DrawTap& tap) : frames(tap.frames()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string{"SDL: "} + SDL_GetError());
    window = SDL_CreateWindow("bare", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    // A failed window leaves the renderer null too, so the one check below reports either failure.
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer)
        throw std::runtime_error(std::string{"SDL renderer: "} + SDL_GetError());
    for (const auto& [texture, size] : tap.textureSizes()) {
        SDL_Texture* own =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size.x, size.y);
        // Opaque art in soft circles, as packed sprites are: the pixels' values do not change the cost.
        std::vector<Uint32> pixels(static_cast<std::size_t>(size.x) * size.y, 0xff8040c0u);
        // The pitch is in bytes: four for each pixel of a row.
        SDL_UpdateTexture(own, nullptr, pixels.data(), size.x * 4);
        SDL_SetTextureBlendMode(own, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(own, SDL_ScaleModeLinear);
        textures[texture] = own;
    }
}

BareReplay::~BareReplay() {
    // Textures belong to the renderer and the renderer to the window, so they go in that order.
    for (const auto& [key, texture] : textures)
        SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string BareReplay::rendererName() const {
    // Starts zeroed, so a failed query leaves a null name and gives "unknown".
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return info.name ? info.name : "unknown";
}

void BareReplay::frame(std::size_t index) {
    // The index wraps, so with 10 frames index 23 shows frame 3; at least one frame must have been
    // recorded.
    const DrawTap::Frame& shown = frames[index % frames.size()];
    SDL_SetRenderDrawColor(renderer, shown.background.r, shown.background.g, shown.background.b, 255);
    SDL_RenderClear(renderer);
    // Batches keep their recorded order because later ones blend over earlier ones; a null texture
    // draws plain vertex colours.
    for (const DrawTap::Batch& batch : shown.batches)
        SDL_RenderGeometry(renderer, batch.texture ? textures.at(batch.texture) : nullptr,
                           batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                           batch.indices.data(), static_cast<int>(batch.indices.size()));
    SDL_RenderPresent(renderer);
}
