#include "engine/render/AtlasPage.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int firstSize = 256;

// Copies the picture into the page with its top left at (left, top), edge pixels repeated into the margin.
void copyWithMargin(Image& page, const Image& picture, int left, int top) {
    const auto pageRow = [&page](int y) {
        return page.rgba.data() + static_cast<std::size_t>(y) * page.width * 4;
    };
    for (int y = -AtlasPage::margin; y < picture.height + AtlasPage::margin; ++y) {
        // Margin rows read the nearest picture row: for a height of 10, y = -2 reads row 0 and y =
        // 11 reads row 9. The height must be at least 1, or the upper bound of the clamp falls
        // below the lower one.
        const int sourceY = std::clamp(y, 0, picture.height - 1);
        const std::uint8_t* source =
            picture.rgba.data() + static_cast<std::size_t>(sourceY) * picture.width * 4;
        std::uint8_t* row = pageRow(top + y) + static_cast<std::size_t>(left) * 4;
        std::memcpy(row, source, static_cast<std::size_t>(picture.width) * 4);
        // These writes land outside the picture's own columns, so the caller must have reserved
        // the margin on both sides.
        for (int x = 1; x <= AtlasPage::margin; ++x) {
            std::memcpy(row - x * 4, source, 4);
            std::memcpy(row + (picture.width - 1 + x) * 4, source + (picture.width - 1) * 4, 4);
        }
    }
}
} // namespace

AtlasPage::AtlasPage(RenderDevice& device, int id, int maxWidth, int maxHeight)
    : device(device), pageId(id), maxWidth(maxWidth), maxHeight(maxHeight) {
    size = {std::min(firstSize, maxWidth), std::min(firstSize, maxHeight)};
    pixels.width = size.first;
}

std::optional<std::pair<int, int>> AtlasPage::reserve(int width, int height) {
    if (const auto corner = reserveInPlace(width, height))
        return corner;
    // Its pixels live only on the device now.
    if (texture)
        return std::nullopt;
    // The size is doubled step by step until the picture fits, and the pixels moved once: a wide picture
    // on a new page would otherwise copy every size in between.
    while (grow())
        if (const auto corner = reserveInPlace(width, height)) {
            widenPixels();
            return corner;
        }
    // At its largest now, for the pictures that still fit.
    widenPixels();
    return std::nullopt;
}

bool AtlasPage::grow() {
    const auto [width, height] = size;
    const bool taller = height < maxHeight && (height <= width || width == maxWidth);
    if (!taller && width == maxWidth)
        return false;
    size = {taller ? width : std::min(width * 2, maxWidth),
            taller ? std::min(height * 2, maxHeight) : height};
    return true;
}

void AtlasPage::widenPixels() {
    if (pixels.width == size.first)
        return;
    Image wider;
    wider.width = size.first;
    wider.height = pixels.height;
    // Room for the page at its tallest from the start: rows are added shelf by shelf, and a vector grown by
    // copying would move every row above each time. Memory is taken only where rows are written.
    wider.rgba.reserve(static_cast<std::size_t>(wider.width) * maxHeight * 4);
    wider.rgba.assign(static_cast<std::size_t>(wider.width) * wider.height * 4, 0);
    // Pictures keep their place from the top left; texture coordinates follow the page's size.
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(wider.rgba.data() + static_cast<std::size_t>(y) * wider.width * 4,
                    pixels.rgba.data() + static_cast<std::size_t>(y) * pixels.width * 4,
                    static_cast<std::size_t>(pixels.width) * 4);
    pixels = std::move(wider);
}

std::optional<std::pair<int, int>> AtlasPage::reserveInPlace(int width, int height) {
    // The first shelf with room wins. A shelf keeps the height of the picture that opened it, so a
    // lower picture leaves a strip unused.
    for (Shelf& shelf : shelves)
        if (height <= shelf.height && shelf.used + width <= size.first) {
            const int left = shelf.used;
            shelf.used += width;
            return std::pair{left, shelf.top};
        }
    // On an empty page a 60x40 picture asks for 64x44 and opens a shelf at top 0; add then reports
    // the picture at (2, 2).
    const int top = shelves.empty() ? 0 : shelves.back().top + shelves.back().height;
    if (top + height > size.second || width > size.first)
        return std::nullopt;
    shelves.push_back({top, height, width});
    return std::pair{0, top};
}

std::optional<PixelRect> AtlasPage::add(const Image& picture) {
    const auto corner = reserve(picture.width + 2 * margin, picture.height + 2 * margin);
    if (!corner)
        return std::nullopt;
    const int left = corner->first + margin;
    const int top = corner->second + margin;
    if (texture) {
        device.updateTextureRegion(*texture, corner->first, corner->second, withMargin(picture));
    } else {
        const int bottom = corner->second + picture.height + 2 * margin;
        if (bottom > pixels.height) {
            pixels.height = bottom;
            pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4, 0);
        }
        copyWithMargin(pixels, picture, left, top);
    }
    return PixelRect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(picture.width),
                     static_cast<float>(picture.height)};
}

Image AtlasPage::withMargin(const Image& picture) {
    Image framed;
    framed.width = picture.width + 2 * margin;
    framed.height = picture.height + 2 * margin;
    framed.rgba.resize(static_cast<std::size_t>(framed.width) * framed.height * 4);
    copyWithMargin(framed, picture, margin, margin);
    return framed;
}

const DeviceTexture* AtlasPage::deviceTexture() {
    if (!texture) {
        // Made as tall as its pictures reach: a driver clears every pixel of a texture it makes, and at a
        // window's start the rows still empty cost more than the pictures.
        size.second = std::max(pixels.height, 1);
        maxHeight = size.second;
        texture = device.createTextureFromTop(pixels, size.second);
        // The device holds the pixels from now on (a move, since clearing would keep the capacity).
        pixels.rgba = std::vector<std::uint8_t>{};
    }
    return texture.get();
}

} // namespace engine
