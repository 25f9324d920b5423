#pragma once

#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <cstdint>
#include <vector>

namespace engine {

// A render device over an SDL renderer (of a window, or of a surface in memory). Consecutive draws with
// the same texture are kept and handed to SDL_RenderGeometry as one call when the texture changes, before
// a screenshot and before presenting. Everything drawn is clipped to the game view.
class SdlRenderDevice : public RenderDevice {
public:
    // Draws with `renderer`; it stays the caller's and must outlive this device and its textures.
    explicit SdlRenderDevice(SDL_Renderer* renderer);

    PixelRect output() const override;
    PixelRect gameView() const override;
    std::unique_ptr<DeviceTexture> createTexture(const Image& image) override;
    void updateTexture(DeviceTexture& texture, const Image& image) override;
    void updateTextureRegion(DeviceTexture& texture, int x, int y, const Image& part) override;
    void beginFrame(Color background) override;
    void drawTriangles(const DeviceTexture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void present() override;
    // Reads back the drawn pixels before presenting (what OpenGL needs; the software renderer gets its
    // queued drawing flushed first).
    bool saveScreenshot(const std::filesystem::path& file) override;

    // Called by a texture of this device before it changes or goes: draws still waiting for it are handed
    // to SDL first.
    void forget(const DeviceTexture& texture);

    // Calls made to SDL_RenderGeometry since the device was made.
    std::uint64_t geometryCalls() const { return calls; }

private:
    void flush();

    SDL_Renderer* renderer;
    const DeviceTexture* pendingTexture = nullptr;
    std::vector<SDL_Vertex> pendingVertices;
    std::vector<int> pendingIndices;
    std::uint64_t calls = 0;
};

} // namespace engine
