#pragma once

#include "engine/Runtime.h"
#include "engine/render/RenderDevice.h"

#include <vector>

namespace engine {

class SpriteRenderer;

// Draws one runtime's world each frame through its main camera: begins the device's frame with the
// camera's background (black without a camera), then submits every sprite renderer that is switched on and
// visible, back to front (see SpriteRenderer), skipping those wholly outside the game view. Sprites of equal
// order and depth are grouped by atlas page, and consecutive sprites of one page go to the device as one
// batch. It also keeps Screen's size equal to the device's game view.
// It joins the runtime's drawers when made (the app makes it before the UI's) and leaves them when
// destroyed. The device must outlive it.
class WorldRenderer : public FrameDrawer {
public:
    // What the last frame drew.
    struct FrameStats {
        int drawn = 0;
        // Visible, but wholly outside the game view.
        int culled = 0;
        // Calls to the device: one per run of sprites on the same device texture.
        int batches = 0;
    };

    WorldRenderer(Runtime& runtime, RenderDevice& device);
    ~WorldRenderer() override;
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    void draw() override;
    const FrameStats& lastFrame() const { return stats; }

private:
    struct Item;
    void collect(const glm::mat4& worldToScreen);
    void submit(const Item& item);
    void flush();

    Runtime& runtime;
    RenderDevice& device;
    FrameStats stats;
    // The game view of the frame being drawn, device pixels.
    PixelRect view;
    std::vector<Item> items;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    const DeviceTexture* batchTexture = nullptr;
};

} // namespace engine
