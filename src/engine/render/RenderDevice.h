#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// Pixels in memory: RGBA, 8 bits each, rows top to bottom, straight (not premultiplied) alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A rectangle in device pixels, origin at the top left of the output.
struct PixelRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

struct Vertex {
    // Device pixels, origin at the top left of the output.
    Vec2 position{0};
    Color color{1};
    // Texture coordinates, (0, 0) the top left of the texture image.
    Vec2 uv{0};
};

// A texture living on the device. Owned by whoever created it; destroy before the device.
class DeviceTexture {
public:
    virtual ~DeviceTexture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// Where frames are drawn: a window, an offscreen surface for screenshots, or nothing at all.
// Consecutive draws with the same texture are batched into one call by the device.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // The whole output, in device pixels.
    virtual PixelRect output() const = 0;
    // The 16:9 game view inside the output, letterboxed; everything of the game is drawn inside it.
    virtual PixelRect gameView() const = 0;
    // Device pixels per screen point (a CSS pixel on a page): 2 on a high-density screen, else 1.
    virtual float pixelsPerPoint() const { return 1; }

    virtual std::unique_ptr<DeviceTexture> createTexture(const Image& image) = 0;
    // A texture `height` pixels high (at least the image's) with `top` in its top rows; what the rows
    // below hold is undefined until written.
    virtual std::unique_ptr<DeviceTexture> createTextureFromTop(const Image& top, int height) {
        if (height <= top.height)
            return createTexture(top);
        Image whole = top;
        whole.height = height;
        whole.rgba.resize(static_cast<std::size_t>(top.width) * height * 4, 0);
        return createTexture(whole);
    }
    virtual void updateTexture(DeviceTexture& texture, const Image& image) = 0;
    // Replaces the pixels of the texture from (x, y) (pixels from its top left) with `part`, which must fit.
    virtual void updateTextureRegion(DeviceTexture& texture, int x, int y, const Image& part) = 0;

    // Clears the output (the letterbox bars black, the game view in `background`).
    virtual void beginFrame(Color background) = 0;
    // Triangles, three indices each; a null texture draws plain colour.
    virtual void drawTriangles(const DeviceTexture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    // Hands what was drawn to the screen. A screenshot must be taken before this.
    virtual void present() = 0;
    // Writes what has been drawn this frame as a PNG; false (and a log line) on failure.
    virtual bool saveScreenshot(const std::filesystem::path& file) = 0;
    // True for a device whose frames nobody sees: drawers then skip the work of drawing.
    virtual bool showsNothing() const { return false; }
    // Whether the frames from now on are seen; they are unless told otherwise. A headless run that saves
    // only its last frame says no for the others: an unseen frame is neither drawn (showsNothing() holds)
    // nor presented. A device that shows nothing ignores it.
    virtual void setFramesSeen(bool) {}
};

} // namespace engine
