/*
 * Implements the render device interface in memory. drawTriangles flattens indexed geometry into
 * draws, createTexture copies the image into created, and tests run a frame and then read those
 * lists directly or through drawOfColour and textDraws. beginFrame empties draws but not created,
 * so created grows for as long as the device lives. Textures report to the device through
 * liveTextures and must not outlive it.
 */
#pragma once

#include "engine/render/RenderDevice.h"
#include "engine/ui/Rect.h"

#include <algorithm>
#include <vector>

// A render device that draws nothing and remembers every call, for checking what reaches the device.
class RecordingDevice : public engine::RenderDevice {
public:
    // One drawTriangles call with its indices resolved: a quad sent as 4 vertices and 6 indices is
    // kept as 6 vertices. The texture is borrowed, so compare the pointer but do not follow it
    // once its owner may have let go.
    struct Draw {
        const engine::DeviceTexture* texture = nullptr;
        std::vector<engine::Vertex> vertices;

        // The first vertex speaks for the whole draw. A draw without vertices makes at(0) throw.
        engine::Color color() const { return vertices.at(0).color; }
        // The bounds of the vertices in device pixels (origin top left).
        engine::ui::Rect bounds() const { return boundsOf(&engine::Vertex::position); }
        engine::ui::Rect uvBounds() const { return boundsOf(&engine::Vertex::uv); }

    private:
        engine::ui::Rect boundsOf(engine::Vec2 engine::Vertex::*corner) const {
            // Starting from the first vertex instead of zero keeps the origin from stretching the
            // box.
            engine::ui::Rect box{vertices.at(0).*corner, vertices.at(0).*corner};
            for (const engine::Vertex& vertex : vertices) {
                box.min = glm::min(box.min, vertex.*corner);
                box.max = glm::max(box.max, vertex.*corner);
            }
            return box;
        }
    };

    explicit RecordingDevice(engine::PixelRect outputRect = {0, 0, 1280, 720})
        : RecordingDevice(outputRect, outputRect) {}
    RecordingDevice(engine::PixelRect outputRect, engine::PixelRect viewRect)
        : whole(outputRect), view(viewRect) {}

    engine::PixelRect output() const override { return whole; }
    engine::PixelRect gameView() const override { return view; }

    std::unique_ptr<engine::DeviceTexture> createTexture(const engine::Image& image) override {
        created.push_back(image);
        return std::make_unique<Texture>(*this, image);
    }
    void updateTexture(engine::DeviceTexture&, const engine::Image&) override {}
    void updateTextureRegion(engine::DeviceTexture&, int, int, const engine::Image&) override {}
    void beginFrame(engine::Color) override { draws.clear(); }
    void drawTriangles(const engine::DeviceTexture* texture, std::span<const engine::Vertex> vertices,
                       std::span<const int> indices) override {
        Draw draw{texture, {}};
        for (const int index : indices)
            draw.vertices.push_back(vertices[static_cast<std::size_t>(index)]);
        draws.push_back(std::move(draw));
    }
    void present() override {}
    bool saveScreenshot(const std::filesystem::path&) override { return false; }
    bool showsNothing() const override { return blind; }

    // The first draw of this colour (red, green, blue), or null.
    const Draw* drawOfColour(engine::Vec3 rgb) const {
        const auto found = std::find_if(draws.begin(), draws.end(), [rgb](const Draw& draw) {
            // Alpha is left out, so a faded image is still found by its colour.
            return glm::all(glm::lessThan(glm::abs(engine::Vec3{draw.color()} - rgb), engine::Vec3{1e-3f}));
        });
        return found == draws.end() ? nullptr : &*found;
    }
    // Counts any textured draw as text, so a textured image would be listed too. The pointers lead
    // into draws and last until the next beginFrame or drawTriangles.
    std::vector<const Draw*> textDraws() const {
        std::vector<const Draw*> found;
        for (const Draw& draw : draws)
            if (draw.texture)
                found.push_back(&draw);
        return found;
    }

    // Stands for a display that shows nothing.
    bool blind = false;
    std::vector<Draw> draws;
    std::vector<engine::Image> created;
    int liveTextures = 0;

private:
    class Texture : public engine::DeviceTexture {
    public:
        Texture(RecordingDevice& device, const engine::Image& image)
            : device(device), w(image.width), h(image.height) {
            ++device.liveTextures;
        }
        ~Texture() override { --device.liveTextures; }
        int width() const override { return w; }
        int height() const override { return h; }

    private:
        // Bound to one address: a device may be moved only while it has no live textures.
        RecordingDevice& device;
        int w;
        int h;
    };

    engine::PixelRect whole;
    engine::PixelRect view;
};
