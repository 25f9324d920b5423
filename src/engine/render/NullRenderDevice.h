#pragma once

#include "engine/render/RenderDevice.h"

namespace engine {

// A device that draws nothing, for logic tests, benchmarks and headless runs without screenshots. It still
// has an output size, so the game view, cameras and textures have the sizes they would have on a screen.
class NullRenderDevice : public RenderDevice {
public:
    explicit NullRenderDevice(Vec2 outputSize = {1280, 720}) : size(outputSize) {}

    // As a window would change size.
    void setOutputSize(Vec2 outputSize) { size = outputSize; }

    PixelRect output() const override { return {0, 0, size.x, size.y}; }
    PixelRect gameView() const override;
    std::unique_ptr<DeviceTexture> createTexture(const Image& image) override;
    void updateTexture(DeviceTexture& texture, const Image& image) override;
    void updateTextureRegion(DeviceTexture&, int, int, const Image&) override {}
    void beginFrame(Color) override {}
    void drawTriangles(const DeviceTexture*, std::span<const Vertex>, std::span<const int>) override {}
    void present() override {}
    // Always false: there is nothing to save.
    bool saveScreenshot(const std::filesystem::path& file) override;
    bool showsNothing() const override { return true; }

private:
    Vec2 size;
};

} // namespace engine
