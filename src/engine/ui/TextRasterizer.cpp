/*
 * Turns strings into white pictures whose alpha holds the glyph coverage, using SDL_ttf. The
 * constructor finds and opens up to three faces: the body font, without which nothing is drawn,
 * the display font and a bold fallback for it. rasterize draws a text in one call when a single
 * face will do; when the display font lacks a letter, rasterizeMixed splits the text into runs,
 * draws each in its own face and stamps them onto a shared baseline. The faces carry their size
 * and outline from call to call, so prepare sets both before drawing.
 */
#include "engine/ui/TextRasterizer.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine::ui {

// An open face with the size last set on it, which lets prepare skip a needless resize. It does
// not close the face itself; ~TextRasterizer does.
struct TextRasterizer::Font {
    TTF_Font* face = nullptr;
    int pixelSize = 0;
};

namespace {

// SDL_ttf keeps one FreeType library for the process behind a plain count: runtimes made on several threads
// (the server's referees, one per match thread) start, open faces and stop under this lock.
std::mutex& fontLibraryLock() {
    // Local and static, so it is made on first use, even with several threads arriving at once,
    // and shared by every rasterizer of the process.
    static std::mutex lock;
    return lock;
}

TTF_Font* openFace(const std::filesystem::path& file) {
    // The callers record this same 16 as the Font's pixelSize; the two must agree, or prepare
    // would skip a resize that is needed.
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
        // The lead byte tells how many bytes follow, and the mask on the next line keeps its
        // payload bits. For the bytes c3 a9, one byte follows, c3 & 1f is 3, and (3 << 6) | 29
        // gives e9, the letter é.
        const int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
        Uint32 point = extra == 0 ? lead : lead & (0x3fu >> extra);
        std::size_t next = at + 1;
        // A sequence cut off by the end of the text stops there instead of reading past it.
        for (int i = 0; i < extra && next < text.size(); ++i, ++next)
            point = (point << 6) | (static_cast<unsigned char>(text[next]) & 0x3fu);
        points.push_back(point);
        at = next;
    }
    return points;
}

bool isFile(const std::filesystem::path& candidate) {
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // file.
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
    // Held to the end of the constructor, so it covers opening the display and bold faces as well.
    const std::scoped_lock started{fontLibraryLock()};
    if (TTF_Init() != 0) {
        logError(std::string{"UI: SDL_ttf did not start: "} + TTF_GetError());
        return;
    }
    TTF_Font* face = openFace(file);
    if (!face) {
        // The destructor does nothing while `font` is null, so the successful TTF_Init has to be
        // paired with its TTF_Quit here.
        TTF_Quit();
        return;
    }
    // From here on a set `font` means that the library is started and the body face open, which is
    // what the destructor and hasFont go by.
    font = std::make_unique<Font>(Font{face, 16});
    // A chosen font stands for both, so a player who picks one sees it everywhere.
    const std::filesystem::path displayFile = chosenFont.empty() ? findDisplayFont(assets) : file;
    // With a usable chosen font both paths are the same, so `display` stays null and faceFor
    // answers Body for every text.
    if (displayFile.empty() || displayFile == file)
        return;
    if (TTF_Font* rounded = openFace(displayFile))
        display = std::make_unique<Font>(Font{rounded, 16});
    // The bold body face sits beside the bold rounded one better than the plain body face.
    if (const std::filesystem::path boldFile = findBoldFont(assets); display && !boldFile.empty())
        if (TTF_Font* bold = openFace(boldFile))
            displayFallback = std::make_unique<Font>(Font{bold, 16});
}

TextRasterizer::~TextRasterizer() {
    if (!font)
        return;
    // The faces are closed before TTF_Quit, since they live in the library that it may shut down.
    const std::scoped_lock stopped{fontLibraryLock()};
    if (displayFallback)
        TTF_CloseFont(displayFallback->face);
    if (display)
        TTF_CloseFont(display->face);
    TTF_CloseFont(font->face);
    TTF_Quit();
}

bool TextRasterizer::hasFont() const { return font != nullptr; }

bool TextRasterizer::hasDisplayFont() const { return display != nullptr; }

FontFace TextRasterizer::faceFor(const std::string&, FontFace face) const {
    // Letters the display font lacks do not change the answer: such a text still counts as
    // Display, and rasterize mixes in the other face.
    return face == FontFace::Display && display ? FontFace::Display : FontFace::Body;
}

namespace {

// Takes over `rendered` and frees it. A null surface or a failed conversion gives an empty image,
// so callers can pass a render result on unchecked.
engine::Image toImage(SDL_Surface* rendered) {
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (!rgba)
        return {};
    engine::Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    // Copied row by row because a surface's pitch may be larger than its visible row, while the
    // image's rows are packed tightly.
    for (int row = 0; row < image.height; ++row)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(row) * rgba->pitch,
                    rowBytes);
    SDL_FreeSurface(rgba);
    return image;
}

// Lays `part`, white with coverage in alpha, over `into` at (x, y); the two coverages join by their maximum.
void stamp(engine::Image& into, const engine::Image& part, int x, int y) {
    for (int row = 0; row < part.height; ++row)
        for (int column = 0; column < part.width; ++column) {
            const int toX = x + column;
            const int toY = y + row;
            // Pixels that fall outside the picture are dropped, since a glyph may reach past the
            // measured box.
            if (toX < 0 || toY < 0 || toX >= into.width || toY >= into.height)
                continue;
            const std::size_t from = (static_cast<std::size_t>(row) * static_cast<std::size_t>(part.width) +
                                      static_cast<std::size_t>(column)) *
                                     4;
            const std::size_t to = (static_cast<std::size_t>(toY) * static_cast<std::size_t>(into.width) +
                                    static_cast<std::size_t>(toX)) *
                                   4;
            // Only alpha is written, so `into` must be white beforehand. Taking the maximum keeps
            // overlapping edges of neighbouring runs from adding up: 128 over 200 stays 200.
            into.rgba[to + 3] = std::max(into.rgba[to + 3], part.rgba[from + 3]);
        }
}

// Whether a letter or digit; spaces and marks go with the letters before them.
bool standsAlone(Uint32 point) { return point > 0x7f || std::isalnum(static_cast<int>(point)); }

// The reverse of codePoints for well-formed text: e9 becomes c3 a9 again.
std::string utf8(Uint32 point) {
    std::string out;
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xc0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3f));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xe0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (point & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (point & 0x3f));
    }
    return out;
}

} // namespace

// Reads `display` without a check, so call it only once faceFor has answered Display. A line break
// needs no glyph and is passed over.
bool TextRasterizer::displayLacksALetter(const std::string& text) const {
    for (const Uint32 point : codePoints(text))
        if (point != '\n' && !TTF_GlyphIsProvided32(display->face, point))
            return true;
    return false;
}

engine::Image TextRasterizer::rasterize(const std::string& text, int pixelSize, int horizontalAlignment,
                                        FontFace face, int outline) {
    // With no font, no text or no size the result is an empty image, and nothing is logged.
    if (!font || text.empty() || pixelSize <= 0)
        return {};
    const bool rounded = faceFor(text, face) == FontFace::Display;
    if (rounded && displayLacksALetter(text))
        return rasterizeMixed(text, pixelSize, horizontalAlignment, outline);
    Font& chosen = rounded ? *display : *font;
    prepare(chosen, pixelSize, outline);
    TTF_SetFontWrappedAlign(chosen.face, horizontalAlignment < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                         : horizontalAlignment > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap length of 0 breaks lines at '\n' only.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(chosen.face, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    // The outline is a setting of the face, which outlives this call, so it is taken off again.
    TTF_SetFontOutline(chosen.face, 0);
    if (!rendered)
        logError(std::string{"UI: cannot draw the text \""} + text + "\": " + TTF_GetError());
    return toImage(rendered);
}

void TextRasterizer::prepare(Font& chosen, int pixelSize, int outline) {
    // The new size is recorded only when SDL_ttf accepts it, so a failed change is tried again on
    // the next call.
    if (chosen.pixelSize != pixelSize && TTF_SetFontSize(chosen.face, pixelSize) == 0)
        chosen.pixelSize = pixelSize;
    TTF_SetFontOutline(chosen.face, std::max(outline, 0));
}

// Runs of letters, each in the display font where it has them and in the bold body font (else the body
// font) where it lacks one, set on one baseline; lines one line skip apart, aligned as asked.
engine::Image TextRasterizer::rasterizeMixed(const std::string& text, int pixelSize, int horizontalAlignment,
                                             int outline) {
    Font& stand = displayFallback ? *displayFallback : *font;
    struct Run {
        Font* in;
        std::string text;
        int x = 0;
        int width = 0;
    };
    // Starts with one line, so there is always a line to add to and a width to take the maximum
    // of. "a\n\nb" gives three lines, the middle one without runs and of width 0.
    std::vector<std::vector<Run>> lines(1);
    for (const Uint32 point : codePoints(text)) {
        if (point == '\n') {
            lines.emplace_back();
            continue;
        }
        Font* in = TTF_GlyphIsProvided32(display->face, point) ? display.get() : &stand;
        std::vector<Run>& line = lines.back();
        // A space or ASCII mark stays in the run before it even if its own face would differ. In a
        // Cyrillic "да, нет" that the display font cannot draw, the comma and space join the
        // fallback run, so the whole text is one run instead of three. At the start of a line
        // there is no run to join, so a mark opens one in its own face.
        if (!line.empty() && (line.back().in == in || !standsAlone(point)))
            line.back().text += utf8(point);
        else
            line.push_back({in, utf8(point)});
    }
    prepare(*display, pixelSize, 0);
    prepare(stand, pixelSize, 0);
    // Read before the outline is set: an outline grows the metrics too.
    const int displayAscent = TTF_FontAscent(display->face);
    const int bodyAscent = TTF_FontAscent(stand.face);
    const int ascent = std::max(displayAscent, bodyAscent);
    // Descents are negative, so the smaller one reaches lowest.
    const int descent = std::min(TTF_FontDescent(display->face), TTF_FontDescent(stand.face));
    const int skip = std::max(TTF_FontLineSkip(display->face), TTF_FontLineSkip(stand.face));
    std::vector<int> widths;
    for (std::vector<Run>& line : lines) {
        int x = 0;
        for (Run& run : line) {
            int height = 0;
            // Measured without the outline, so runs advance by their plain widths and their
            // outlines may overlap; stamp joins them.
            TTF_SizeUTF8(run.in->face, run.text.c_str(), &run.width, &height);
            run.x = x;
            x += run.width;
        }
        widths.push_back(x);
    }
    const int widest = *std::max_element(widths.begin(), widths.end());
    engine::Image image;
    image.width = widest + 2 * std::max(outline, 0);
    // Two lines with a skip of 30, an ascent of 24, a descent of -6 and an outline of 2 need 30 +
    // 24 + 6 + 4 = 64 pixels.
    image.height = skip * static_cast<int>(lines.size() - 1) + ascent - descent + 2 * std::max(outline, 0);
    // White everywhere, then alpha back to 0 below: stamp fills in alpha alone and relies on the
    // colour being there.
    image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4,
                      255);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 0;
    // All measuring is done, so the outline can go on for drawing.
    prepare(*display, pixelSize, outline);
    prepare(stand, pixelSize, outline);
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const int indent = (widest - widths[at]) * (horizontalAlignment + 1) / 2;
        for (const Run& run : lines[at]) {
            // An outlined run's image is as much larger on every side as the picture's margin.
            const engine::Image part = toImage(
                TTF_RenderUTF8_Blended(run.in->face, run.text.c_str(), SDL_Color{255, 255, 255, 255}));
            // A run's image has its baseline at its own face's ascent, so the face with the
            // smaller ascent starts lower by the difference: with ascents of 24 and 20, the second
            // is stamped 4 pixels further down and both baselines meet.
            stamp(image, part, indent + run.x,
                  skip * static_cast<int>(at) + ascent -
                      (run.in == display.get() ? displayAscent : bodyAscent));
        }
    }
    TTF_SetFontOutline(display->face, 0);
    TTF_SetFontOutline(stand.face, 0);
    return image;
}

std::filesystem::path TextRasterizer::findFont(const std::filesystem::path& assets,
                                               const std::filesystem::path& chosen) {
    // Searched in order: the chosen file, the game's assets, then the usual system folders. A
    // chosen path that is not a file falls through to the next candidate instead of failing.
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

std::filesystem::path TextRasterizer::findBoldFont(const std::filesystem::path& assets) {
    // The bold file is looked for only in the folder where the regular one was found, so the two
    // come from the same place; a bold file elsewhere is not used.
    const std::filesystem::path regular = findFont(assets, {});
    const std::filesystem::path bold = regular.parent_path() / "DejaVuSans-Bold.ttf";
    return !regular.empty() && isFile(bold) ? bold : std::filesystem::path{};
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
    // An empty path makes the constructor leave `display` null, and every text is then drawn in
    // the body font.
    return {};
}

} // namespace engine::ui
