#pragma once

#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <map>
#include <vector>

// A render device that passes everything on to another and, while recording, keeps each frame's draws: the
// size of the texture each batch used and its triangles, ready for SDL.
class DrawTap : public engine::RenderDevice {
public:
    struct Batch {
        const engine::DeviceTexture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    struct Frame {
        SDL_Color background{0, 0, 0, 255};
        std::vector<Batch> batches;
    };

    explicit DrawTap(engine::RenderDevice& device) : inner(device) {}

    void record(bool on) { recording = on; }
    const std::vector<Frame>& frames() const { return recorded; }
    // Width and height of every texture the recorded frames drew with.
    const std::map<const engine::DeviceTexture*, SDL_Point>& textureSizes() const { return sizes; }

    engine::PixelRect output() const override { return inner.output(); }
    engine::PixelRect gameView() const override { return inner.gameView(); }
    std::unique_ptr<engine::DeviceTexture> createTexture(const engine::Image& image) override {
        return inner.createTexture(image);
    }
    void updateTexture(engine::DeviceTexture& texture, const engine::Image& image) override {
        inner.updateTexture(texture, image);
    }
    void updateTextureRegion(engine::DeviceTexture& texture, int x, int y,
                             const engine::Image& part) override {
        inner.updateTextureRegion(texture, x, y, part);
    }
    void beginFrame(engine::Color background) override;
    void drawTriangles(const engine::DeviceTexture* texture, std::span<const engine::Vertex> vertices,
                       std::span<const int> indices) override;
    void present() override { inner.present(); }
    bool saveScreenshot(const std::filesystem::path& file) override { return inner.saveScreenshot(file); }
    bool showsNothing() const override { return inner.showsNothing(); }

private:
    engine::RenderDevice& inner;
    bool recording = false;
    std::vector<Frame> recorded;
    std::map<const engine::DeviceTexture*, SDL_Point> sizes;
};

// The yardstick for a recorded frame: a bare SDL program with a renderer of its own and textures of the same
// sizes, drawing the same triangles in the same batches, one SDL_RenderGeometry call each.
class BareReplay {
public:
    // Opens a hidden window of the given size with OpenGL (what SDL_RENDER_DRIVER names).
    BareReplay(int width, int height, const DrawTap& tap);
    ~BareReplay();
    BareReplay(const BareReplay&) = delete;
    BareReplay& operator=(const BareReplay&) = delete;

    // Draws and presents recorded frame `index` (modulo their number).
    void frame(std::size_t index);
    std::string rendererName() const;

private:
    const std::vector<DrawTap::Frame>& frames;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::map<const engine::DeviceTexture*, SDL_Texture*> textures;
};
