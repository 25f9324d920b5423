#pragma once

#include "engine/render/RenderDevice.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine::ui {

// Turns texts into pixels with DejaVu Sans (SDL2_ttf). One per UI renderer; main thread only.
class TextRasterizer {
public:
    // Looks for the font at once (see findFont); without one every text rasterizes to nothing, which is
    // logged once here.
    TextRasterizer(const std::filesystem::path& assets, const std::filesystem::path& chosenFont);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    bool hasFont() const;

    // The text in white with its coverage in alpha, `pixelSize` pixels to the em, lines broken at '\n'
    // and aligned -1 left, 0 centred, 1 right. An empty image for an empty text or without a font.
    engine::Image rasterize(const std::string& text, int pixelSize, int horizontalAlignment);

    // The first that exists of: `chosen` (when not empty), ASSETS/fonts/DejaVuSans.ttf, and the places
    // Linux distributions install DejaVu Sans to. Empty when there is none.
    static std::filesystem::path findFont(const std::filesystem::path& assets,
                                          const std::filesystem::path& chosen);

private:
    struct Font;
    std::unique_ptr<Font> font;
};

} // namespace engine::ui
