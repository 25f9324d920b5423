#include "engine/ui/TextRasterizer.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine::ui {

struct TextRasterizer::Font {
    TTF_Font* face = nullptr;
    int pixelSize = 0;
};

namespace {

TTF_Font* openFace(const std::filesystem::path& file) {
    TTF_Font* face = TTF_OpenFont(file.c_str(), 16);
    if (!face)
        logError("UI: cannot open " + file.string() + ": " + TTF_GetError());
    return face;
}

// The code points of UTF-8 text; a malformed byte stands for itself.
std::vector<Uint32> codePoints(const std::string& text) {
    std::vector<Uint32> points;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
        Uint32 point = extra == 0 ? lead : lead & (0x3fu >> extra);
        std::size_t next = at + 1;
        for (int i = 0; i < extra && next < text.size(); ++i, ++next)
            point = (point << 6) | (static_cast<unsigned char>(text[next]) & 0x3fu);
        points.push_back(point);
        at = next;
    }
    return points;
}

bool isFile(const std::filesystem::path& candidate) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(candidate, ignored);
}

} // namespace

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
    TTF_Font* face = openFace(file);
    if (!face) {
        TTF_Quit();
        return;
    }
    font = std::make_unique<Font>(Font{face, 16});
    // A chosen font stands for both, so a player who picks one sees it everywhere.
    const std::filesystem::path displayFile = chosenFont.empty() ? findDisplayFont(assets) : file;
    if (displayFile.empty() || displayFile == file)
        return;
    if (TTF_Font* rounded = openFace(displayFile))
        display = std::make_unique<Font>(Font{rounded, 16});
}

TextRasterizer::~TextRasterizer() {
    if (!font)
        return;
    if (display)
        TTF_CloseFont(display->face);
    TTF_CloseFont(font->face);
    TTF_Quit();
}

bool TextRasterizer::hasFont() const { return font != nullptr; }

bool TextRasterizer::hasDisplayFont() const { return display != nullptr; }

FontFace TextRasterizer::faceFor(const std::string& text, FontFace face) const {
    if (face == FontFace::Body || !display)
        return FontFace::Body;
    for (const Uint32 point : codePoints(text))
        if (point != '\n' && !TTF_GlyphIsProvided32(display->face, point))
            return FontFace::Body;
    return FontFace::Display;
}

engine::Image TextRasterizer::rasterize(const std::string& text, int pixelSize, int horizontalAlignment,
                                        FontFace face, int outline) {
    Font* chosen = faceFor(text, face) == FontFace::Display ? display.get() : font.get();
    if (!chosen || text.empty() || pixelSize <= 0)
        return {};
    if (chosen->pixelSize != pixelSize && TTF_SetFontSize(chosen->face, pixelSize) == 0)
        chosen->pixelSize = pixelSize;
    TTF_SetFontOutline(chosen->face, std::max(outline, 0));
    TTF_SetFontWrappedAlign(chosen->face, horizontalAlignment < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                          : horizontalAlignment > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap length of 0 breaks lines at '\n' only.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(chosen->face, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    TTF_SetFontOutline(chosen->face, 0);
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
    for (const std::filesystem::path& candidate : candidates)
        if (isFile(candidate))
            return candidate;
    return {};
}

std::filesystem::path TextRasterizer::findDisplayFont(const std::filesystem::path& assets) {
    std::vector<std::filesystem::path> candidates;
    if (!assets.empty())
        candidates.push_back(assets / "fonts" / "Quicksand-Bold.ttf");
    for (const char* place :
         {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
          "/usr/share/fonts/quicksand/Quicksand-Bold.ttf", "/usr/share/fonts/TTF/Quicksand-Bold.ttf",
          "/usr/local/share/fonts/Quicksand-Bold.ttf"})
        candidates.emplace_back(place);
    for (const std::filesystem::path& candidate : candidates)
        if (isFile(candidate))
            return candidate;
    return {};
}

} // namespace engine::ui
