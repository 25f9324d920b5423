#include "engine/render/sdl/SdlRenderDevice.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/render/Screen.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {

class SdlTexture : public DeviceTexture {
public:
    // `height` may be more than the image's: the image fills the top rows.
    SdlTexture(SdlRenderDevice& device, SDL_Renderer* renderer, const Image& image, int height,
               std::uint64_t serial)
        : serial(serial), device(device) {
        make(renderer, image, height);
    }
    ~SdlTexture() override {
        device.forget(*this);
        SDL_DestroyTexture(texture);
    }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int width() const override { return w; }
    int height() const override { return h; }

    void update(SDL_Renderer* renderer, const Image& image) {
        ++version;
        if (image.width != w || image.height != h) {
            SDL_DestroyTexture(texture);
            make(renderer, image, image.height);
            return;
        }
        SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
    }

    void updateRegion(int x, int y, const Image& part) {
        ++version;
        const SDL_Rect where{x, y, part.width, part.height};
        SDL_UpdateTexture(texture, &where, part.rgba.data(), part.width * 4);
    }

    SDL_Texture* texture = nullptr;
    // A frame drawn with this texture is equal to another only where both saw the same serial and version:
    // a new texture may take the address of one that went.
    const std::uint64_t serial;
    std::uint64_t version = 0;
    // The device's number of the last frame that drew with it.
    mutable std::uint64_t usedInFrame = UINT64_MAX;

private:
    void make(SDL_Renderer* renderer, const Image& image, int height) {
        w = image.width;
        h = std::max(height, image.height);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!texture) {
            logError(std::string{"cannot make a texture: "} + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        const SDL_Rect filled{0, 0, image.width, image.height};
        if (image.height > 0)
            SDL_UpdateTexture(texture, &filled, image.rgba.data(), image.width * 4);
    }

    SdlRenderDevice& device;
    int w = 0;
    int h = 0;
};

// Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
Uint8 channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

SDL_Color toSdl(Color color) {
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

// Fractions are cut off, not rounded: 106.7 becomes 106.
SDL_Rect wholePixels(PixelRect rect) {
    return {static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
            static_cast<int>(rect.height)};
}

SDL_Vertex toSdl(const Vertex& vertex) {
    return {{vertex.position.x, vertex.position.y}, toSdl(vertex.color), {vertex.uv.x, vertex.uv.y}};
}

// Clears the output to `background`, the bars black, and leaves drawing clipped to the game view.
void clearOutput(SDL_Renderer* renderer, SDL_Color background, const SDL_Rect& view, const SDL_Rect& all) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // The background is cleared in one pass and only the bars, if any, drawn over: filling the view on
    // top of a black clear would touch every pixel twice, and filling is most of a frame's cost.
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer);
    // The upper and lower bars span the full width and the side bars just the view's height, so
    // none overlap. For a 1280 by 720 view at y 152 in a 1280 by 1024 output, the first two are
    // 152 high and the side bars have no width and are skipped.
    const SDL_Rect bars[] = {{0, 0, all.w, view.y},
                             {0, view.y + view.h, all.w, all.h - view.y - view.h},
                             {0, view.y, view.x, view.h},
                             {view.x + view.w, view.y, all.w - view.x - view.w, view.h}};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_RenderFillRect(renderer, &bar);
    SDL_RenderSetClipRect(renderer, &view);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Frames between checks that the buffer still holds the last frame, once it has; and after it did not.
constexpr std::uint64_t keptCheckEvery = 30;
constexpr std::uint64_t retryAfter = 600;
// Checks that must hold before frames are drawn in place.
constexpr int evidenceNeeded = 3;

} // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer(renderer) {}

// The next finished frame has nothing to be compared with and is drawn whole.
void SdlRenderDevice::invalidate() {
    previousShown = false;
    // The buffer may be new (a resize): what it holds now says nothing about what a present keeps.
    probeArmed = false;
}

void SdlRenderDevice::setFramesSeen(bool seen) {
    // Frames drawn in place build on the last one presented, which an unseen frame does not touch; once
    // frames are seen again the first is drawn whole all the same, as after any gap.
    if (framesSeen && !seen)
        invalidate();
    framesSeen = seen;
}

// The open frame is finished first, so triangles recorded or batched under the old setting are
// dealt with before the records are emptied.
void SdlRenderDevice::setDrawChangesOnly(bool on) {
    finishFrame();
    changesOnly = on;
    current.reset();
    previous.reset();
    previousShown = false;
    finished = false;
}

PixelRect SdlRenderDevice::output() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    return {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

PixelRect SdlRenderDevice::gameView() const {
    const PixelRect whole = output();
    return Screen::letterbox({whole.width, whole.height});
}

float SdlRenderDevice::pixelsPerPoint() const {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    int points = 0;
    if (window)
        SDL_GetWindowSize(window, &points, nullptr);
    // An offscreen surface has no screen to be measured against.
    return points > 0 ? std::max(output().width / static_cast<float>(points), 1.0f) : 1.0f;
}

std::unique_ptr<DeviceTexture> SdlRenderDevice::createTexture(const Image& image) {
    return std::make_unique<SdlTexture>(*this, renderer, image, image.height, ++texturesMade);
}

std::unique_ptr<DeviceTexture> SdlRenderDevice::createTextureFromTop(const Image& top, int height) {
    return std::make_unique<SdlTexture>(*this, renderer, top, height, ++texturesMade);
}

void SdlRenderDevice::updateTexture(DeviceTexture& texture, const Image& image) {
    forget(texture);
    static_cast<SdlTexture&>(texture).update(renderer, image);
}

void SdlRenderDevice::updateTextureRegion(DeviceTexture& texture, int x, int y, const Image& part) {
    forget(texture);
    static_cast<SdlTexture&>(texture).updateRegion(x, y, part);
}

// A texture is about to change or vanish. If the recorded frame used it, everything recorded so
// far is drawn now, and drawTriangles() then both records and batches the rest of the frame. A
// waiting batch that uses it is sent as well, and the pointer is cleared so a later texture at the
// same address is not taken for this one.
void SdlRenderDevice::forget(const DeviceTexture& texture) {
    if (changesOnly && current.started && !current.drawnAlready && !finished &&
        static_cast<const SdlTexture&>(texture).usedInFrame == frameNumber) {
        // The frame so far is drawn now, while the texture still holds what it was drawn with.
        drawWhole(current);
        current.drawnAlready = true;
    }
    if (pendingTexture == &texture) {
        flush();
        pendingTexture = nullptr;
    }
}

void SdlRenderDevice::beginFrame(Color background) {
    flush();
    SDL_Color fill = toSdl(background);
    fill.a = 255;
    const SDL_Rect view = wholePixels(gameView());
    const SDL_Rect all = wholePixels(output());
    // Without recording, the output is cleared at once. Otherwise the background and rectangles
    // are just noted, and clearing waits until it is known how much must be redrawn.
    if (!changesOnly) {
        clearOutput(renderer, fill, view, all);
        return;
    }
    // A frame begun again over one already drawn in part leaves pixels nobody recorded.
    if (current.drawnAlready)
        previousShown = false;
    current.reset();
    current.started = true;
    current.background = fill;
    current.view = view;
    current.all = all;
    finished = false;
}

void SdlRenderDevice::drawTriangles(const DeviceTexture* texture, std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
    if (changesOnly && current.started && !finished) {
        const auto* sdlTexture = static_cast<const SdlTexture*>(texture);
        if (sdlTexture)
            sdlTexture->usedInFrame = frameNumber;
        SDL_Vertex corners[3];
        // Each triangle is stored with its own three corners, so triangle i starts at vertex 3 *
        // i, which replay() and finishFrame() count on. One or two leftover indices are dropped.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            for (std::size_t corner = 0; corner < 3; ++corner)
                corners[corner] = toSdl(vertices[static_cast<std::size_t>(indices[i + corner])]);
            current.add(corners, sdlTexture ? sdlTexture->texture : nullptr,
                        sdlTexture ? sdlTexture->serial : 0, sdlTexture ? sdlTexture->version : 0);
        }
        // A record is enough while nothing of the frame is drawn. Once forget() has drawn the
        // first part, later triangles must also go on top of it.
        if (!current.drawnAlready)
            return;
    } else if (changesOnly && current.started) {
        // Drawn after the frame was finished: the next frame cannot build on this one.
        current.drawnAlready = true;
    }
    // A batch has one texture, and sending it before starting another keeps the drawing order that
    // blending depends on.
    if (texture != pendingTexture)
        flush();
    pendingTexture = texture;
    // Indices count from the start of their own call, so they are shifted by what is already
    // batched: after 4 vertices, index 0 becomes 4.
    const int first = static_cast<int>(pendingVertices.size());
    for (const Vertex& vertex : vertices)
        pendingVertices.push_back(
            {{vertex.position.x, vertex.position.y}, toSdl(vertex.color), {vertex.uv.x, vertex.uv.y}});
    for (const int index : indices)
        pendingIndices.push_back(first + index);
}

void SdlRenderDevice::flush() {
    if (pendingIndices.empty())
        return;
    // The SDL texture is looked up when the batch is sent, not when it was added, which is why
    // forget() has to flush before that texture is replaced.
    SDL_Texture* texture = pendingTexture ? static_cast<const SdlTexture*>(pendingTexture)->texture : nullptr;
    SDL_RenderGeometry(renderer, texture, pendingVertices.data(), static_cast<int>(pendingVertices.size()),
                       pendingIndices.data(), static_cast<int>(pendingIndices.size()));
    ++calls;
    pendingVertices.clear();
    pendingIndices.clear();
}

// Draws a record in its original order, joining neighbours that share a texture. Textures A, A, B,
// A take three calls, but if B's box lies outside within it is skipped without splitting the
// batch, and one call is enough.
void SdlRenderDevice::replay(const FrameRecord& frame, const SDL_Rect* within) {
    SDL_Texture* batch = nullptr;
    scratch.clear();
    const auto send = [&] {
        if (scratch.empty())
            return;
        SDL_RenderGeometry(renderer, batch, scratch.data(), static_cast<int>(scratch.size()), nullptr, 0);
        ++calls;
        scratch.clear();
    };
    for (std::size_t i = 0; i < frame.triangles.size(); ++i) {
        const FrameRecord::Triangle& triangle = frame.triangles[i];
        if (within && !SDL_HasIntersection(&triangle.box, within))
            continue;
        if (triangle.texture != batch)
            send();
        batch = triangle.texture;
        scratch.insert(scratch.end(), frame.vertices.begin() + static_cast<std::ptrdiff_t>(3 * i),
                       frame.vertices.begin() + static_cast<std::ptrdiff_t>(3 * i + 3));
    }
    send();
}

void SdlRenderDevice::drawWhole(const FrameRecord& frame) {
    clearOutput(renderer, frame.background, frame.view, frame.all);
    replay(frame, nullptr);
}

// Rebuilds each rectangle from the background up with every triangle whose box touches it,
// unchanged ones included, since blending needs what lies beneath. The clip keeps triangles that
// reach further from being blended twice elsewhere. Rectangles may overlap, as each starts from a
// fresh fill.
void SdlRenderDevice::drawParts(const FrameRecord& frame, const std::vector<SDL_Rect>& parts) {
    const SDL_Color fill = frame.background;
    for (const SDL_Rect& part : parts) {
        SDL_RenderSetClipRect(renderer, &part);
        // The fill must replace the old pixels, not blend with them.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, fill.r, fill.g, fill.b, 255);
        SDL_RenderFillRect(renderer, &part);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        replay(frame, &part);
    }
    SDL_RenderSetClipRect(renderer, &frame.view);
}

std::uint32_t SdlRenderDevice::pixelAt(SDL_Point point) const {
    std::uint32_t pixel = 0;
    const SDL_Rect one{point.x, point.y, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
    return pixel;
}

// Reads again the pixel noted after the last frame was drawn. If presenting kept the buffer, it
// still has the same value.
void SdlRenderDevice::checkProbe() {
    if (!probeArmed)
        return;
    probeArmed = false;
    if (pixelAt(probePoint) != probeAfter) {
        // One mismatch is enough to go back to whole frames, and the evidence has to be gathered
        // anew after the wait.
        trust = Trust::NotKept;
        evidence = 0;
        nextProbe = frameNumber + retryAfter;
        return;
    }
    // A pixel the frame did not change tells nothing.
    if (probeAfter != probeBefore && trust != Trust::Kept && ++evidence >= evidenceNeeded)
        trust = Trust::Kept;
    // The check and the next probe fall in different frames. Probes in frames 10, 12 and 14 are
    // checked in 11, 13 and 15; if all three pixels had changed and held, frame 15 can already be
    // drawn in parts, and the next probe is due from frame 45.
    nextProbe = frameNumber + (trust == Trust::Kept ? keptCheckEvery : 1);
}

void SdlRenderDevice::finishFrame() {
    // Both saveScreenshot() and present() come here, and the second call must not compare or draw
    // the frame again.
    if (finished)
        return;
    finished = true;
    flush();
    if (!changesOnly || !current.started)
        return;
    checkProbe();
    const FrameRecord& now = current;
    // Its pixels are already in the buffer, the last of them through the flush above, so comparing
    // could save nothing.
    if (now.drawnAlready) {
        ++counts.whole;
        return;
    }
    std::vector<SDL_Rect> parts;
    std::vector<std::size_t> fresh;
    const bool compared = previousShown && comparison.compare(previous, now, parts, fresh);
    unchanged = compared && parts.empty();
    if (unchanged) {
        ++counts.unchanged;
        return;
    }
    // With no frame to compare against, every triangle counts as new and may be picked for the
    // probe.
    if (!compared) {
        fresh.resize(now.triangles.size());
        std::iota(fresh.begin(), fresh.end(), std::size_t{0});
    }
    // Checked at a pixel inside a triangle this frame brings, where the buffer most likely changes.
    const bool probe = frameNumber >= nextProbe && !fresh.empty();
    if (probe) {
        // The frame number varies the choice: frame 100 with 7 candidates takes number 2. The mean
        // of the three corners lies within the triangle, and the clamp keeps the pixel in the view
        // when the triangle reaches past it.
        const std::size_t chosen = fresh[frameNumber % fresh.size()];
        const SDL_Vertex* corners = &now.vertices[3 * chosen];
        const float x = (corners[0].position.x + corners[1].position.x + corners[2].position.x) / 3;
        const float y = (corners[0].position.y + corners[1].position.y + corners[2].position.y) / 3;
        probePoint = {std::clamp(static_cast<int>(x), now.view.x, now.view.x + now.view.w - 1),
                      std::clamp(static_cast<int>(y), now.view.y, now.view.y + now.view.h - 1)};
        // Has to be read before drawing, because a pixel with the same value before and after
        // would match even in a buffer that was not kept.
        probeBefore = pixelAt(probePoint);
    }
    // Drawing in parts needs both a comparison and a buffer known to keep its contents; without
    // the second, even a small change redraws everything.
    if (compared && trust == Trust::Kept) {
        drawParts(now, parts);
        ++counts.partly;
    } else {
        drawWhole(now);
        ++counts.whole;
    }
    if (probe) {
        probeAfter = pixelAt(probePoint);
        probeArmed = true;
    }
}

void SdlRenderDevice::present() {
    if (!framesSeen)
        return;
    finishFrame();
    if (!(changesOnly && current.started && unchanged))
        SDL_RenderPresent(renderer);
    if (changesOnly) {
        // Drawing outside a begun frame leaves pixels nobody recorded.
        previousShown = current.started;
        std::swap(current, previous);
        current.reset();
    }
    finished = false;
    unchanged = false;
    ++frameNumber;
}

namespace {

// The PNG of `surface`, made in memory.
bool encodePng(SDL_Surface* surface, std::string& png) {
    // A stream that appends whatever is written to the string, which must stay alive until the
    // save returns.
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink)
        return false;
    sink->hidden.unknown.data1 = &png;
    sink->size = [](SDL_RWops*) -> Sint64 { return -1; };
    // Writing happens at the end of the string, so the position equals its size. Asking for the
    // position or the end is answered with that; real seeks are refused with -1.
    sink->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        return offset == 0 && whence != RW_SEEK_SET ? size : -1;
    };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of items written, not bytes.
        return count;
    };
    sink->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    // The 1 hands the stream over to be closed, which runs the close function above and frees it.
    return IMG_SavePNG_RW(surface, sink, 1) == 0;
}

} // namespace

// Call it before present() to get the current frame. The shot covers the whole output, bars
// included.
bool SdlRenderDevice::saveScreenshot(const std::filesystem::path& file) {
    finishFrame();
    // An unchanged frame was not drawn: the buffer holds it only where presenting keeps the last frame.
    if (changesOnly && unchanged && trust != Trust::Kept) {
        drawWhole(current);
        // The frame is now in the buffer, so the following present() has to show it instead of
        // skipping.
        unchanged = false;
    }
    flush();
    SDL_RenderFlush(renderer);
    const PixelRect whole = output();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(whole.width), static_cast<int>(whole.height), 32, SDL_PIXELFORMAT_RGBA32);
    std::string png;
    // The chain stops at the first step that fails, so later steps do not run on a missing surface
    // or unread pixels. Freeing a null surface below does nothing.
    const bool encoded =
        shot &&
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
        encodePng(shot, png);
    SDL_FreeSurface(shot);
    if (!encoded) {
        logError("cannot save the screenshot " + file.string() + ": " + SDL_GetError());
        return false;
    }
    // Written by us, so a full disk or a failing close is seen before the shot is called saved.
    if (const auto problem = writeWholeFile(file, png)) {
        logError("cannot save the screenshot " + file.string() + ": " + *problem);
        return false;
    }
    return true;
}

} // namespace engine
