#pragma once

#include "engine/render/RenderDevice.h"
#include "engine/render/sdl/FrameRecord.h"

#include <SDL.h>
#include <cstdint>
#include <vector>

namespace engine {

// A render device over an SDL renderer (of a window, or of a surface in memory). Consecutive draws with
// the same texture are kept and handed to SDL_RenderGeometry as one call when the texture changes, before
// a screenshot and before presenting. Everything drawn is clipped to the game view.
//
// With setDrawChangesOnly, a frame is kept until it is presented (or shot) and compared with the frame
// before, triangle by triangle: only the rectangles where they differ are cleared and drawn again, and a
// frame equal to the one before is neither drawn nor presented. Filling pixels is most of a frame's cost
// on a software rasteriser, and a still menu changes a few thousand pixels a frame. Drawing in place needs
// the buffer to hold the last frame after a present, which no API promises here: it is checked by reading
// single pixels back (a pixel the frame changed must still be there after the present), and until that
// has held a few times, and again whenever it fails, frames are drawn whole.
class SdlRenderDevice : public RenderDevice {
public:
    // How frames were drawn since the device was made.
    struct RedrawCounts {
        std::uint64_t whole = 0;
        // Only the parts that changed.
        std::uint64_t partly = 0;
        // Equal to the frame before: nothing drawn or presented.
        std::uint64_t unchanged = 0;
    };

    // Draws with `renderer`; it stays the caller's and must outlive this device and its textures.
    explicit SdlRenderDevice(SDL_Renderer* renderer);

    PixelRect output() const override;
    PixelRect gameView() const override;
    float pixelsPerPoint() const override;
    std::unique_ptr<DeviceTexture> createTexture(const Image& image) override;
    std::unique_ptr<DeviceTexture> createTextureFromTop(const Image& top, int height) override;
    void updateTexture(DeviceTexture& texture, const Image& image) override;
    void updateTextureRegion(DeviceTexture& texture, int x, int y, const Image& part) override;
    void beginFrame(Color background) override;
    void drawTriangles(const DeviceTexture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void present() override;
    // Reads back the drawn pixels before presenting (what OpenGL needs; the software renderer gets its
    // queued drawing flushed first).
    bool saveScreenshot(const std::filesystem::path& file) override;
    bool showsNothing() const override { return !framesSeen; }
    void setFramesSeen(bool seen) override;

    // Called by a texture of this device before it changes or goes: draws still waiting for it are handed
    // to SDL first.
    void forget(const DeviceTexture& texture);

    // Calls made to SDL_RenderGeometry since the device was made.
    std::uint64_t geometryCalls() const { return calls; }

    // Off by default: every frame is drawn whole when it is drawn.
    void setDrawChangesOnly(bool on);
    // The next frame is drawn whole and presented: the window was uncovered, resized, shown again or reset.
    void invalidate();
    const RedrawCounts& redrawCounts() const { return counts; }
    // Whether presenting has been seen to leave the last frame in place.
    bool keepsLastFrame() const { return trust == Trust::Kept; }

private:
    enum class Trust { Unknown, Kept, NotKept };

    void flush();
    void finishFrame();
    void drawWhole(const FrameRecord& frame);
    void drawParts(const FrameRecord& frame, const std::vector<SDL_Rect>& parts);
    // Draws the frame's triangles, only those touching `within` when it is given.
    void replay(const FrameRecord& frame, const SDL_Rect* within);
    // Reading back: whether the pixel the last frame changed survived its present.
    void checkProbe();
    std::uint32_t pixelAt(SDL_Point point) const;

    SDL_Renderer* renderer;
    const DeviceTexture* pendingTexture = nullptr;
    std::vector<SDL_Vertex> pendingVertices;
    std::vector<int> pendingIndices;
    std::uint64_t calls = 0;
    std::uint64_t texturesMade = 0;

    bool framesSeen = true;
    bool changesOnly = false;
    FrameRecord current;
    FrameRecord previous;
    FrameComparison comparison;
    // The previous frame is what the window shows.
    bool previousShown = false;
    // finishFrame ran for the current frame.
    bool finished = false;
    bool unchanged = false;
    std::uint64_t frameNumber = 0;
    RedrawCounts counts;
    Trust trust = Trust::Unknown;
    int evidence = 0;
    std::uint64_t nextProbe = 0;
    // The pixel read after drawing the last frame, and what it held before.
    bool probeArmed = false;
    SDL_Point probePoint{};
    std::uint32_t probeBefore = 0;
    std::uint32_t probeAfter = 0;
    std::vector<SDL_Vertex> scratch;
};

} // namespace engine
