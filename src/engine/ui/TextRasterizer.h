#pragma once

#include "engine/render/RenderDevice.h"
#include "engine/ui/FontFace.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine::ui {

// Turns texts into pixels with SDL2_ttf: a rounded display font for the interface, DejaVu Sans as the plain
// body font, and DejaVu Sans Bold for the letters the display font lacks. One per UI renderer; main thread
// only.
class TextRasterizer {
public:
    // Looks for the fonts at once (see findFont, findDisplayFont); without a body font every text
    // rasterizes to nothing, which is logged once here. Without the display font its texts take the body
    // font.
    TextRasterizer(const std::filesystem::path& assets, const std::filesystem::path& chosenFont);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    bool hasFont() const;

    // The text in white with its coverage in alpha, `pixelSize` pixels to the em, lines broken at '\n'
    // and aligned -1 left, 0 centred, 1 right. With an `outline` of n pixels the glyphs are grown by n on
    // every side (the image is 2n larger each way): drawn under the plain text n pixels up and left of it,
    // it rings the text. An empty image for an empty text or without a font.
    engine::Image rasterize(const std::string& text, int pixelSize, int horizontalAlignment,
                            FontFace face = FontFace::Display, int outline = 0);
    // Whether display texts get the display font rather than the body font.
    bool hasDisplayFont() const;
    // The font the text is drawn in when `face` is asked for: the body font while the display font is
    // missing. A letter the display font lacks (Cyrillic, an arrow) is drawn in the body font, letter by
    // letter, so that a text never shows a missing letter's box.
    FontFace faceFor(const std::string& text, FontFace face) const;

    // The first that exists of: `chosen` (when not empty), ASSETS/fonts/DejaVuSans.ttf, and the places
    // Linux distributions install DejaVu Sans to. Empty when there is none.
    static std::filesystem::path findFont(const std::filesystem::path& assets,
                                          const std::filesystem::path& chosen);
    // DejaVu Sans Bold beside the body font that findFont finds without a chosen one; empty when it is not
    // there.
    static std::filesystem::path findBoldFont(const std::filesystem::path& assets);
    // The first that exists of ASSETS/fonts/Quicksand-Bold.ttf and the places Linux distributions install
    // Quicksand to (Debian's fonts-quicksand); empty when there is none.
    static std::filesystem::path findDisplayFont(const std::filesystem::path& assets);

private:
    struct Font;
    bool displayLacksALetter(const std::string& text) const;
    static void prepare(Font& chosen, int pixelSize, int outline);
    engine::Image rasterizeMixed(const std::string& text, int pixelSize, int horizontalAlignment,
                                 int outline);
    std::unique_ptr<Font> font;
    std::unique_ptr<Font> display;
    // Draws the letters the display font lacks.
    std::unique_ptr<Font> displayFallback;
};

} // namespace engine::ui
