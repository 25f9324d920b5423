#pragma once

#include "engine/render/RenderDevice.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

// One device texture holding many pictures side by side, so that sprites of different art can be drawn
// in one batch. Pictures are packed in shelves, each with a margin of copies of its own edge pixels, so
// filtering at a picture's edge never picks up its neighbour. Until its device texture is first asked for,
// the page keeps its pixels in memory, starting small and doubling as pictures need room, up to its largest
// size; only the rows pictures use are kept, and the device texture is made just that tall. Once uploaded
// it keeps no copy: a picture added later goes straight to the device into the room left on its shelves,
// and one that does not fit there needs another page.
class AtlasPage {
public:
    static constexpr int margin = 2;

    // A page that grows up to `maxWidth` x `maxHeight` pixels.
    AtlasPage(RenderDevice& device, int id, int maxWidth, int maxHeight);

    // Numbers the pages of one library in the order they were made; batches are sorted by it.
    int id() const { return pageId; }
    int width() const { return size.first; }
    int height() const { return size.second; }

    // Copies the picture in; where it went, in page pixels from the top left, or empty when it does not fit.
    std::optional<PixelRect> add(const Image& picture);
    // The page's texture on the device, with every picture added so far.
    const DeviceTexture* deviceTexture();

private:
    struct Shelf {
        int top = 0;
        int height = 0;
        int used = 0;
    };
    std::optional<std::pair<int, int>> reserve(int width, int height);
    std::optional<std::pair<int, int>> reserveInPlace(int width, int height);
    // The next size up (only the size: widenPixels() follows it); false at the largest.
    bool grow();
    // The rows kept as wide as the page.
    void widenPixels();
    // The picture with its margin, for a page already on the device.
    static Image withMargin(const Image& picture);

    RenderDevice& device;
    int pageId;
    int maxWidth;
    int maxHeight;
    // The page's pixels until its first upload, then empty: its whole width, down to the lowest picture.
    Image pixels;
    std::pair<int, int> size;
    std::vector<Shelf> shelves;
    std::unique_ptr<DeviceTexture> texture;
};

} // namespace engine
