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

// The art, by name: NAME is the SVG file `artFolder`/NAME.svg, rasterised on first use at the size the game
// view needs and packed with the other art into atlas pages of `pageSize` pixels (a picture larger than
// that gets a page of its own). An SVG that states its size is rasterised on worker threads while the
// caller goes on (loading the rest of a scene), and packed when it is first drawn, in the order asked for. An
// SVG's own width and height are its size in pixels in a game view `referenceHeight` pixels high; in a taller
// or shorter view it is drawn at that many times the size, so it stays crisp. The library owns its textures:
// their addresses hold for its lifetime. It must be destroyed before the device. It is the texture half of an
// AssetLibrary: forward AssetLibrary::texture to texture().
class TextureLibrary {
public:
    static constexpr float referenceHeight = 720;
    static constexpr int pageSize = 2048;

    // With `drawn` false (a display that shows nothing), textures are named and checked but never
    // rasterised: they stay unplaced, which the renderers take as nothing to draw.
    TextureLibrary(RenderDevice& device, std::filesystem::path artFolder, bool drawn = true);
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
    // Drawing a texture (its page, its coordinates) does this first.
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
    // What rasterising one picture needs, for any thread.
    struct Drawing {
        std::filesystem::path file;
        std::string svg;
        int width = 0;
        int height = 0;
    };
    struct Waiting {
        Texture* texture;
        std::future<Image> picture;
    };
    std::filesystem::path fileOf(std::string_view name) const;
    // The drawing at the current scale; art that does not state its size plainly is drawn at its own size
    // here first, and returned drawn when that is the size wanted.
    std::variant<Drawing, Image> prepare(const std::string& name, Entry& entry) const;
    static Image draw(const Drawing& drawing);
    std::future<Image> drawElsewhere(Drawing drawing);
    void pack(Texture& texture, const Image& picture);

    RenderDevice& device;
    std::filesystem::path folder;
    float scale = 1;
    bool drawn;
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<std::unique_ptr<AtlasPage>> pages;
    std::vector<Waiting> waiting;
    // Made with the first picture rasterised elsewhere; declared last, so it stops before the rest goes.
    std::unique_ptr<RasterWorkers> workers;
};

} // namespace engine
