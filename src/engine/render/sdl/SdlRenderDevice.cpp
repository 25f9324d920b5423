#include "engine/render/sdl/SdlRenderDevice.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/render/Screen.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

class SdlTexture : public DeviceTexture {
public:
    SdlTexture(SdlRenderDevice& device, SDL_Renderer* renderer, const Image& image) : device(device) {
        make(renderer, image);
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
        if (image.width != w || image.height != h) {
            SDL_DestroyTexture(texture);
            make(renderer, image);
            return;
        }
        SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
    }

    void updateRegion(int x, int y, const Image& part) {
        const SDL_Rect where{x, y, part.width, part.height};
        SDL_UpdateTexture(texture, &where, part.rgba.data(), part.width * 4);
    }

    SDL_Texture* texture = nullptr;

private:
    void make(SDL_Renderer* renderer, const Image& image) {
        w = image.width;
        h = image.height;
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!texture) {
            logError(std::string{"cannot make a texture: "} + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
    }

    SdlRenderDevice& device;
    int w = 0;
    int h = 0;
};

Uint8 channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

SDL_Color toSdl(Color color) {
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

SDL_Rect wholePixels(PixelRect rect) {
    return {static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
            static_cast<int>(rect.height)};
}

} // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer(renderer) {}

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

std::unique_ptr<DeviceTexture> SdlRenderDevice::createTexture(const Image& image) {
    return std::make_unique<SdlTexture>(*this, renderer, image);
}

void SdlRenderDevice::updateTexture(DeviceTexture& texture, const Image& image) {
    forget(texture);
    static_cast<SdlTexture&>(texture).update(renderer, image);
}

void SdlRenderDevice::updateTextureRegion(DeviceTexture& texture, int x, int y, const Image& part) {
    forget(texture);
    static_cast<SdlTexture&>(texture).updateRegion(x, y, part);
}

void SdlRenderDevice::forget(const DeviceTexture& texture) {
    if (pendingTexture == &texture) {
        flush();
        pendingTexture = nullptr;
    }
}

void SdlRenderDevice::beginFrame(Color background) {
    flush();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // The background is cleared in one pass and only the bars, if any, drawn over: filling the view on
    // top of a black clear would touch every pixel twice, and filling is most of a frame's cost.
    const SDL_Color fill = toSdl(background);
    SDL_SetRenderDrawColor(renderer, fill.r, fill.g, fill.b, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect view = wholePixels(gameView());
    const SDL_Rect all = wholePixels(output());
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

void SdlRenderDevice::drawTriangles(const DeviceTexture* texture, std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
    if (texture != pendingTexture)
        flush();
    pendingTexture = texture;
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
    SDL_Texture* texture = pendingTexture ? static_cast<const SdlTexture*>(pendingTexture)->texture : nullptr;
    SDL_RenderGeometry(renderer, texture, pendingVertices.data(), static_cast<int>(pendingVertices.size()),
                       pendingIndices.data(), static_cast<int>(pendingIndices.size()));
    ++calls;
    pendingVertices.clear();
    pendingIndices.clear();
}

void SdlRenderDevice::present() {
    flush();
    SDL_RenderPresent(renderer);
}

namespace {

// The PNG of `surface`, made in memory.
bool encodePng(SDL_Surface* surface, std::string& png) {
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink)
        return false;
    sink->hidden.unknown.data1 = &png;
    sink->size = [](SDL_RWops*) -> Sint64 { return -1; };
    sink->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        return offset == 0 && whence != RW_SEEK_SET ? size : -1;
    };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    sink->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return IMG_SavePNG_RW(surface, sink, 1) == 0;
}

} // namespace

bool SdlRenderDevice::saveScreenshot(const std::filesystem::path& file) {
    flush();
    SDL_RenderFlush(renderer);
    const PixelRect whole = output();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(whole.width), static_cast<int>(whole.height), 32, SDL_PIXELFORMAT_RGBA32);
    std::string png;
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
