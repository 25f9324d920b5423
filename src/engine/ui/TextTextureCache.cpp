/*
 * Keeps rasterized texts as device textures from frame to frame. A lookup marks its entry as used;
 * a sweep erases the unmarked entries and unmarks the rest.
 */
#include "engine/ui/TextTextureCache.h"

#include "engine/render/RenderDevice.h"
#include "engine/ui/TextRasterizer.h"

namespace engine::ui {

// Defined here because the header only forward-declares DeviceTexture, and unique_ptr needs the
// complete type to delete it.
TextTextureCache::~TextTextureCache() = default;

const DeviceTexture* TextTextureCache::texture(const std::string& text, int pixelSize,
                                               int horizontalAlignment, FontFace face, int outline) {
    Key key{text, pixelSize, horizontalAlignment, face, outline};
    if (const auto found = entries.find(key); found != entries.end()) {
        found->second.used = true;
        return found->second.texture.get();
    }
    const engine::Image pixels = rasterizer.rasterize(text, pixelSize, horizontalAlignment, face, outline);
    // Remembered even when empty, so a text that cannot be drawn is not tried again every frame.
    Entry& entry = entries[std::move(key)];
    if (pixels.width > 0 && pixels.height > 0)
        entry.texture = device.createTexture(pixels);
    return entry.texture.get();
}

void TextTextureCache::sweep() {
    // Erasing comes before the marks are cleared; the other way round every texture would go.
    std::erase_if(entries, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, entry] : entries)
        entry.used = false;
}

} // namespace engine::ui
