#pragma once

#include "engine/Math.h"
#include "engine/render/AtlasPage.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class RenderDevice;

// What rasterising one picture of the art needs, on any thread.
struct ArtDrawing {
    std::filesystem::path file;
    std::string svg;
    // Pixels.
    int width = 0;
    int height = 0;
};

// Art rasterised before its library exists: the pictures a window's first scene names, drawn on worker
// threads at the scale a game view of `outputSize` pixels gives, while the window and its renderer are
// made. Names that are no art file of `artFolder` (or not plainly sized SVGs) are passed over. A library
// given it takes a picture drawn at the size it then wants and draws the others itself, so a guess of the
// size that turns out wrong costs time, never a wrong picture.
class ArtAhead {
public:
    ArtAhead(const std::filesystem::path& artFolder, const std::vector<std::string>& names, Vec2 outputSize);
    ~ArtAhead();
    ArtAhead(const ArtAhead&) = delete;
    ArtAhead& operator=(const ArtAhead&) = delete;

private:
    friend class TextureLibrary;
    struct Picture {
        int width = 0;
        int height = 0;
        std::future<Image> drawn;
    };
    std::unique_ptr<RasterWorkers> workers;
    std::map<std::string, Picture, std::less<>> pictures;
};

// The art, by name: NAME is the SVG file `artFolder`/NAME.svg, rasterised on first use at the size the game
// view needs and packed with the other art into atlas pages of `pageSize` pixels (a picture larger than
// that gets a page of its own). An SVG that states its size is rasterised on worker threads while the
// caller goes on (loading the rest of a scene), and packed when it is first drawn, in the order asked for. An
// SVG's own width and height are its size in pixels in a game view `referenceHeight` pixels high; in a taller
// or shorter view it is drawn at that many times the size, so it stays crisp. Art that would be drawn larger
// than a GPU texture's side or 256 MiB, or that states no size at all (neither width and height nor a
// viewBox), is a load error before anything is drawn: a few bytes must not ask for gigabytes. The library
// owns its textures: their addresses hold for its lifetime. It must be destroyed before the device. It is the
// texture half of an AssetLibrary: forward AssetLibrary::texture to texture().
class TextureLibrary {
public:
    static constexpr float referenceHeight = 720;
    static constexpr int pageSize = 2048;

    // With `drawn` false (a display that shows nothing), textures are named and checked but never
    // rasterised: they stay unplaced, which the renderers take as nothing to draw.
    // `ahead`, when given, holds pictures drawn before the library was made.
    TextureLibrary(RenderDevice& device, std::filesystem::path artFolder, bool drawn = true,
                   std::unique_ptr<ArtAhead> ahead = nullptr);
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // Null when there is no file of that name. A file that is not an SVG image is a LoadError naming it.
    Texture* texture(std::string_view name);
    // As texture(), but a missing file is a LoadError naming the texture and the file.
    Texture& get(std::string_view name);

    // Rasterises every texture again if the device's game view changed height since they were drawn:
    // call when the window changed size. Cheap when nothing changed.
    void refit();

    // Places the textures still being rasterised, waiting for their pictures, in the order they were asked
    // for; the first LoadError of a picture that could not be drawn is thrown after the others are placed.
    // Drawing a texture (its page, its coordinates) does this first; pictures drawn ahead and not asked
    // for by then are dropped.
    void placeWaiting();

    std::size_t pageCount() {
        placeWaiting();
        return pages.size();
    }

private:
    struct Entry {
        std::unique_ptr<Texture> texture;
        // The SVG's own size, in reference pixels.
        Vec2 artSize{0};
    };
    struct Waiting {
        Texture* texture;
        std::future<Image> picture;
    };
    std::filesystem::path fileOf(std::string_view name) const;
    // The drawing at the current scale; art that does not state its size plainly is drawn at its own size
    // here first, and returned drawn when that is the size wanted.
    using Drawing = ArtDrawing;
    void placeAll();
    std::variant<Drawing, Image> prepare(const std::string& name, Entry& entry) const;
    // On the workers, or taken from what was drawn ahead at that size.
    std::future<Image> drawElsewhere(std::string_view name, Drawing drawing);
    void pack(Texture& texture, const Image& picture);

    RenderDevice& device;
    std::filesystem::path folder;
    float scale = 1;
    bool drawn;
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<std::unique_ptr<AtlasPage>> pages;
    std::vector<Waiting> waiting;
    // Made with the first picture rasterised elsewhere; declared last, so it stops before the rest goes.
    std::unique_ptr<ArtAhead> ahead;
    std::unique_ptr<RasterWorkers> workers;
};

} // namespace engine
