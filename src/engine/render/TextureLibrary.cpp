#include "engine/render/TextureLibrary.h"

#include "engine/AtomicFile.h"
#include "engine/LoadError.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace {

// The whole text as a number, or nothing. Where the standard library parses no floating point with
// from_chars (the browser build's), strtof reads the same digits.
std::optional<float> wholeNumber(std::string_view text) {
    float value = 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text, so "100%" is refused rather than read as 100.
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
#else
    const std::string copy{text};
    char* end = nullptr;
    // strtof would skip a leading space and accept a plus sign, which from_chars does not, so
    // these are turned away first.
    if (copy.empty() || copy.front() == ' ' || copy.front() == '+')
        return std::nullopt;
    value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
#endif
    return value;
}

// Far beyond any drawing of ours.
constexpr std::size_t maxArtBytes = 16u << 20;

// The SVG text of an art file: a regular file, not empty, with an <svg> element that is closed, so that
// empty and cut-off files are errors that name the file before anything draws them.
std::string readSvg(const std::filesystem::path& file) {
    ReadProblem problem;
    std::optional<std::string> text = readRegularFile(file, problem, maxArtBytes);
    if (!text)
        throw LoadError(file.string() + ": " + problem.text);
    if (text->find_first_not_of(" \t\r\n") == std::string::npos)
        throw LoadError(file.string() + ": is empty");
    const std::size_t open = text->find("<svg");
    if (open == std::string::npos)
        throw LoadError(file.string() + ": not an SVG image");
    const std::size_t last = text->find_last_not_of(" \t\r\n");
    // The closing tag has six characters, so its start plus 5 is its last one. In "<svg></svg>"
    // with a newline after it, both sides are 10.
    if (text->rfind("</svg>") == std::string::npos || text->rfind("</svg>") + 5 != last)
        throw LoadError(file.string() + ": is cut off (no closing </svg> at its end)");
    return std::move(*text);
}

// Zero for a size keeps the SVG's own.
SDL_Surface* loadSvg(const std::string& svg, int width, int height) {
    // The stream reads straight from the string's memory, so the string must outlive it. The
    // loader does not close the stream, hence the explicit close.
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!source)
        return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, width, height);
    SDL_RWclose(source);
    return surface;
}

// Takes the surface over. The rasteriser's pixels are RGBA already: copied straight into the picture, a
// start-up's art is not written twice more (a converted copy, and zeros before the copy).
Image toImage(SDL_Surface* surface, const std::filesystem::path& file) {
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba != surface)
        SDL_FreeSurface(surface);
    if (!rgba)
        throw LoadError(file.string() + ": cannot convert to RGBA (" + SDL_GetError() + ")");
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    Image image{rgba->w, rgba->h, {}};
    if (static_cast<std::size_t>(rgba->pitch) == rowBytes) {
        image.rgba.assign(pixels, pixels + rowBytes * rgba->h);
    } else {
        image.rgba.reserve(rowBytes * rgba->h);
        for (int y = 0; y < rgba->h; ++y)
            image.rgba.insert(image.rgba.end(), pixels + y * rgba->pitch,
                              pixels + y * rgba->pitch + rowBytes);
    }
    SDL_FreeSurface(rgba);
    return image;
}

// The largest picture art may be drawn as: each side a GPU texture takes, and 256 MiB of RGBA pixels, far
// beyond the largest art of ours on the largest screen, far below what a hostile file could ask for.
constexpr int maxDrawnSide = 16384;
constexpr std::int64_t maxDrawnPixels = std::int64_t{64} << 20;

void checkDrawnSize(const std::filesystem::path& file, double width, double height) {
    if (width <= maxDrawnSide && height <= maxDrawnSide &&
        width * height <= static_cast<double>(maxDrawnPixels))
        return;
    throw LoadError(file.string() + ": is too large to draw (" + std::to_string(std::llround(width)) + "x" +
                    std::to_string(std::llround(height)) + " pixels; art may take at most " +
                    std::to_string(maxDrawnSide) + " on a side and " + std::to_string(maxDrawnPixels) +
                    " pixels)");
}

// Pixels per unit of an SVG length, as the rasteriser reads them (96 per inch); nothing for a relative one.
std::optional<double> pixelsPer(std::string_view unit) {
    const std::pair<std::string_view, double> units[] = {
        {"", 1}, {"px", 1}, {"pt", 96.0 / 72}, {"pc", 16}, {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}};
    for (const auto& [name, pixels] : units)
        if (unit == name)
            return pixels;
    return std::nullopt;
}

// The root element's attribute, as its text.
std::optional<std::string_view> rootAttribute(std::string_view svg, std::string_view attribute) {
    const auto root = svg.find("<svg");
    if (root == std::string_view::npos)
        return std::nullopt;
    const std::string_view element = svg.substr(root, svg.find('>', root) - root);
    for (auto at = element.find(attribute); at != std::string_view::npos;
         at = element.find(attribute, at + 1)) {
        const char before = element[at - 1];
        std::string_view rest = element.substr(at + attribute.size());
        if ((before != ' ' && before != '\n' && before != '\t' && before != '\r') || !rest.starts_with("=\""))
            continue;
        rest.remove_prefix(2);
        return rest.substr(0, rest.find('"'));
    }
    return std::nullopt;
}

// A number in pixels ("64" or "64px") of the root element's attribute; empty when it has no such plain size.
std::optional<float> rootSize(std::string_view svg, std::string_view attribute) {
    std::optional<std::string_view> text = rootAttribute(svg, attribute);
    if (!text)
        return std::nullopt;
    if (text->ends_with("px"))
        text->remove_suffix(2);
    const std::optional<float> value = wholeNumber(*text);
    if (!value || *value <= 0)
        return std::nullopt;
    return value;
}

// How large an SVG that does not state its size in plain pixels would be drawn at its own size, at most:
// its width and height in any absolute unit, or its viewBox, whichever is larger. Nothing when it states
// neither, as then only drawing it would tell.
std::optional<std::pair<double, double>> ownSizeBound(std::string_view svg) {
    const auto length = [&](std::string_view attribute) -> double {
        const std::optional<std::string_view> text = rootAttribute(svg, attribute);
        if (!text)
            return 0;
        const std::string copy{*text};
        char* end = nullptr;
        const double value = std::strtod(copy.c_str(), &end);
        const std::optional<double> unit = pixelsPer(std::string_view{end});
        return unit && value > 0 ? value * *unit : 0;
    };
    double width = length("width"), height = length("height");
    if (const std::optional<std::string_view> box = rootAttribute(svg, "viewBox")) {
        std::string numbers{*box};
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        double minX = 0, minY = 0, boxWidth = 0, boxHeight = 0;
        if (std::sscanf(numbers.c_str(), "%lf %lf %lf %lf", &minX, &minY, &boxWidth, &boxHeight) == 4) {
            width = std::max(width, boxWidth);
            height = std::max(height, boxHeight);
        }
    }
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return std::pair{width, height};
}

Image draw(const ArtDrawing& drawing) {
    SDL_Surface* sized = loadSvg(drawing.svg, drawing.width, drawing.height);
    if (!sized)
        throw LoadError(drawing.file.string() + ": cannot be drawn at " + std::to_string(drawing.width) +
                        "x" + std::to_string(drawing.height) + " (" + IMG_GetError() + ")");
    return toImage(sized, drawing.file);
}

// The picture, drawn by one of the workers.
std::future<Image> drawOn(RasterWorkers& workers, ArtDrawing drawing) {
    auto promise = std::make_shared<std::promise<Image>>();
    std::future<Image> picture = promise->get_future();
    workers.run([promise, drawing = std::move(drawing)] {
        try {
            promise->set_value(draw(drawing));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    return picture;
}

int pixels(float artPixels, float scale) {
    // Past the largest drawable side it only needs to stay past it (and an int).
    const float drawn = std::min(artPixels * scale, 2.0f * maxDrawnSide);
    return std::max(1, static_cast<int>(std::lround(drawn)));
}

float viewScale(const RenderDevice& device, float fallback) {
    const float height = device.gameView().height;
    return height > 0 ? height / TextureLibrary::referenceHeight : fallback;
}

} // namespace

ArtAhead::ArtAhead(const std::filesystem::path& artFolder, const std::vector<std::string>& names,
                   Vec2 outputSize)
    : workers(std::make_unique<RasterWorkers>(RasterWorkers::suitableThreads())) {
    const float scale = Screen::letterbox(outputSize).height / TextureLibrary::referenceHeight;
    for (const std::string& name : names) {
        const std::filesystem::path file = artFolder / (name + ".svg");
        std::error_code missing;
        if (pictures.contains(name) || name.empty() || name.find('/') != std::string::npos ||
            !std::filesystem::is_regular_file(file, missing))
            continue;
        try {
            ArtDrawing drawing{file, readSvg(file)};
            const auto width = rootSize(drawing.svg, "width");
            const auto height = rootSize(drawing.svg, "height");
            if (!width || !height)
                continue;
            drawing.width = pixels(*width, scale);
            drawing.height = pixels(*height, scale);
            checkDrawnSize(drawing.file, drawing.width, drawing.height);
            Picture& picture = pictures[name];
            picture.width = drawing.width;
            picture.height = drawing.height;
            picture.drawn = drawOn(*workers, std::move(drawing));
        } catch (const LoadError&) {
            // Reported when the scene asks for it.
        }
    }
}

// The workers go first: a picture still being drawn is finished before its promise is dropped.
ArtAhead::~ArtAhead() { workers.reset(); }

TextureLibrary::TextureLibrary(RenderDevice& device, std::filesystem::path artFolder, bool drawn,
                               std::unique_ptr<ArtAhead> ahead)
    : device(device), folder(std::move(artFolder)), scale(viewScale(device, 1)), drawn(drawn),
      ahead(std::move(ahead)) {}

TextureLibrary::~TextureLibrary() = default;

std::filesystem::path TextureLibrary::fileOf(std::string_view name) const {
    return folder / (std::string{name} + ".svg");
}

Texture* TextureLibrary::texture(std::string_view name) {
    if (const auto found = entries.find(name); found != entries.end())
        return found->second.texture.get();
    std::error_code missing;
    if (name.empty() || !std::filesystem::exists(fileOf(name), missing))
        return nullptr;
    Entry entry{std::make_unique<Texture>(std::string{name})};
    Texture& made = *entry.texture;
    if (!drawn) {
        readSvg(fileOf(name));
        entries.emplace(std::string{name}, std::move(entry));
        return &made;
    }
    std::variant<Drawing, Image> picture = prepare(std::string{name}, entry);
    if (Drawing* drawing = std::get_if<Drawing>(&picture)) {
        made.awaitPicture(*this, drawing->width, drawing->height);
        waiting.push_back({&made, drawElsewhere(name, std::move(*drawing))});
    } else {
        // Behind the ones asked for before it, so the pages fill in the order asked.
        placeAll();
        pack(made, std::get<Image>(picture));
    }
    entries.emplace(std::string{name}, std::move(entry));
    return &made;
}

Texture& TextureLibrary::get(std::string_view name) {
    if (Texture* found = texture(name))
        return *found;
    throw LoadError("no texture \"" + std::string{name} + "\": " + fileOf(name).string() + " does not exist");
}

std::variant<TextureLibrary::Drawing, Image> TextureLibrary::prepare(const std::string& name,
                                                                     Entry& entry) const {
    Drawing drawing{fileOf(name), readSvg(fileOf(name))};
    SDL_Surface* own = nullptr;
    if (entry.artSize.x <= 0)
        if (const auto width = rootSize(drawing.svg, "width"), height = rootSize(drawing.svg, "height");
            width && height)
            entry.artSize = {*width, *height};
    // Only a size the file does not state plainly costs a drawing at its own size first.
    if (entry.artSize.x <= 0) {
        const auto bound = ownSizeBound(drawing.svg);
        if (!bound)
            throw LoadError(drawing.file.string() + ": states no size (a width and a height, or a viewBox)");
        checkDrawnSize(drawing.file, bound->first, bound->second);
        own = loadSvg(drawing.svg, 0, 0);
        if (!own)
            throw LoadError(drawing.file.string() + ": not an SVG image (" + IMG_GetError() + ")");
        entry.artSize = {own->w, own->h};
    }
    drawing.width = pixels(entry.artSize.x, scale);
    drawing.height = pixels(entry.artSize.y, scale);
    checkDrawnSize(drawing.file, drawing.width, drawing.height);
    if (own && own->w == drawing.width && own->h == drawing.height)
        return toImage(own, drawing.file);
    SDL_FreeSurface(own);
    if (own)
        return draw(drawing);
    return drawing;
}

std::future<Image> TextureLibrary::drawElsewhere(std::string_view name, Drawing drawing) {
    if (ahead) {
        const auto found = ahead->pictures.find(name);
        if (found != ahead->pictures.end() && found->second.width == drawing.width &&
            found->second.height == drawing.height) {
            std::future<Image> drawn = std::move(found->second.drawn);
            ahead->pictures.erase(found);
            return drawn;
        }
    }
    if (!workers)
        workers = ahead ? std::move(ahead->workers)
                        : std::make_unique<RasterWorkers>(RasterWorkers::suitableThreads());
    return drawOn(*workers, std::move(drawing));
}

void TextureLibrary::placeWaiting() {
    // Drawing has begun: what was drawn ahead and not asked for by now is not wanted soon.
    if (ahead)
        ahead->pictures.clear();
    placeAll();
}

void TextureLibrary::placeAll() {
    // Taken first: placing one must not come back here for the others.
    std::vector<Waiting> ready = std::move(waiting);
    waiting.clear();
    std::exception_ptr firstProblem;
    for (Waiting& one : ready)
        try {
            pack(*one.texture, one.picture.get());
        } catch (...) {
            // Drawn as nothing, and reported once.
            one.texture->stopWaiting();
            if (!firstProblem)
                firstProblem = std::current_exception();
        }
    if (firstProblem)
        std::rethrow_exception(firstProblem);
}

void TextureLibrary::pack(Texture& texture, const Image& picture) {
    for (const auto& page : pages)
        if (const auto rect = page->add(picture)) {
            texture.place(*page, *rect);
            return;
        }
    // A picture larger than pageSize gets a page with a limit just big enough for it and its
    // margin. The new page is empty and not yet on the device, so it can grow to that limit and
    // the add below succeeds.
    const int width = std::max(pageSize, picture.width + 2 * AtlasPage::margin);
    const int height = std::max(pageSize, picture.height + 2 * AtlasPage::margin);
    pages.push_back(std::make_unique<AtlasPage>(device, static_cast<int>(pages.size()), width, height));
    texture.place(*pages.back(), *pages.back()->add(picture));
}

void TextureLibrary::refit() {
    if (!drawn)
        return;
    const float wanted = viewScale(device, scale);
    if (wanted == scale)
        return;
    placeWaiting();
    scale = wanted;
    // Every picture at once on the workers, then packed as before.
    std::vector<std::pair<Texture*, std::variant<std::future<Image>, Image>>> drawings;
    for (auto& [name, entry] : entries) {
        std::variant<Drawing, Image> picture = prepare(name, entry);
        if (Drawing* drawing = std::get_if<Drawing>(&picture))
            drawings.emplace_back(entry.texture.get(), drawElsewhere(name, std::move(*drawing)));
        else
            drawings.emplace_back(entry.texture.get(), std::move(std::get<Image>(picture)));
    }
    std::vector<std::pair<Texture*, Image>> pictures;
    for (auto& [texture, picture] : drawings)
        if (auto* later = std::get_if<std::future<Image>>(&picture))
            pictures.emplace_back(texture, later->get());
        else
            pictures.emplace_back(texture, std::move(std::get<Image>(picture)));
    // Tallest first packs the shelves tighter.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const auto& a, const auto& b) { return a.second.height > b.second.height; });
    pages.clear();
    for (const auto& [texture, picture] : pictures)
        pack(*texture, picture);
}

} // namespace engine
