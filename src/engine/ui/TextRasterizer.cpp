#include "engine/ui/TextRasterizer.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine::ui {

struct TextRasterizer::Font {
    TTF_Font* face = nullptr;
    int pixelSize = 0;
};

TextRasterizer::TextRasterizer(const std::filesystem::path& assets, const std::filesystem::path& chosenFont) {
    const std::filesystem::path file = findFont(assets, chosenFont);
    if (file.empty()) {
        logError(
            "UI: no DejaVuSans.ttf found (install fonts-dejavu-core or choose a font file); texts are not "
            "drawn");
        return;
    }
    if (TTF_Init() != 0) {
        logError(std::string{"UI: SDL_ttf did not start: "} + TTF_GetError());
        return;
    }
    TTF_Font* face = TTF_OpenFont(file.c_str(), 16);
    if (!face) {
        logError("UI: cannot open " + file.string() + ": " + TTF_GetError());
        TTF_Quit();
        return;
    }
    font = std::make_unique<Font>(Font{face, 16});
}

TextRasterizer::~TextRasterizer() {
    if (!font)
        return;
    TTF_CloseFont(font->face);
    TTF_Quit();
}

bool TextRasterizer::hasFont() const { return font != nullptr; }

engine::Image TextRasterizer::rasterize(const std::string& text, int pixelSize, int horizontalAlignment) {
    if (!font || text.empty() || pixelSize <= 0)
        return {};
    if (font->pixelSize != pixelSize && TTF_SetFontSize(font->face, pixelSize) == 0)
        font->pixelSize = pixelSize;
    TTF_SetFontWrappedAlign(font->face, horizontalAlignment < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                        : horizontalAlignment > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap length of 0 breaks lines at '\n' only.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font->face, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!rendered) {
        logError(std::string{"UI: cannot draw the text \""} + text + "\": " + TTF_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
        return {};
    engine::Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    for (int row = 0; row < image.height; ++row)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(row) * rgba->pitch,
                    rowBytes);
    SDL_FreeSurface(rgba);
    return image;
}

std::filesystem::path TextRasterizer::findFont(const std::filesystem::path& assets,
                                               const std::filesystem::path& chosen) {
    std::vector<std::filesystem::path> candidates;
    if (!chosen.empty())
        candidates.push_back(chosen);
    if (!assets.empty())
        candidates.push_back(assets / "fonts" / "DejaVuSans.ttf");
    for (const char* place :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
          "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
          "/usr/local/share/fonts/DejaVuSans.ttf"})
        candidates.emplace_back(place);
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(candidate, ignored))
            return candidate;
    }
    return {};
}

} // namespace engine::ui
