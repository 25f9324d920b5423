#pragma once

#include "engine/ui/FontFace.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace engine {
class DeviceTexture;
class RenderDevice;
} // namespace engine

namespace engine::ui {

class TextRasterizer;

// Device textures of rasterized texts, one per distinct text, pixel size, alignment, font and
// outline. Texts are white
// and tinted when drawn, so a change of colour or opacity costs nothing; a text that changes is
// rasterized again, and a texture not asked for between two sweeps is dropped. The device must outlive it.
class TextTextureCache {
public:
    TextTextureCache(RenderDevice& device, TextRasterizer& rasterizer)
        : device(device), rasterizer(rasterizer) {}
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    // The texture of the text, made on first use; null when there is nothing to draw.
    const DeviceTexture* texture(const std::string& text, int pixelSize, int horizontalAlignment,
                                 FontFace face = FontFace::Display, int outline = 0);
    // Drops the textures not asked for since the last sweep.
    void sweep();

private:
    using Key = std::tuple<std::string, int, int, FontFace, int>;
    struct Entry {
        std::unique_ptr<DeviceTexture> texture;
        bool used = true;
    };
    RenderDevice& device;
    TextRasterizer& rasterizer;
    std::map<Key, Entry> entries;
};

} // namespace engine::ui
