#include "engine/render/AtlasPage.h"

#include <algorithm>
#include <cstring>

namespace engine {

AtlasPage::AtlasPage(RenderDevice& device, int id, int width, int height)
    : device(device),
      pageId(id), pixels{width, height,
                         std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)} {}

std::optional<std::pair<int, int>> AtlasPage::reserve(int width, int height) {
    for (Shelf& shelf : shelves)
        if (height <= shelf.height && shelf.used + width <= pixels.width) {
            const int left = shelf.used;
            shelf.used += width;
            return std::pair{left, shelf.top};
        }
    const int top = shelves.empty() ? 0 : shelves.back().top + shelves.back().height;
    if (top + height > pixels.height || width > pixels.width)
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
    copyIn(picture, left, top);
    changed = true;
    return PixelRect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(picture.width),
                     static_cast<float>(picture.height)};
}

void AtlasPage::copyIn(const Image& picture, int left, int top) {
    const auto pageRow = [this](int y) {
        return pixels.rgba.data() + static_cast<std::size_t>(y) * pixels.width * 4;
    };
    for (int y = -margin; y < picture.height + margin; ++y) {
        const int sourceY = std::clamp(y, 0, picture.height - 1);
        const std::uint8_t* source =
            picture.rgba.data() + static_cast<std::size_t>(sourceY) * picture.width * 4;
        std::uint8_t* row = pageRow(top + y) + static_cast<std::size_t>(left) * 4;
        std::memcpy(row, source, static_cast<std::size_t>(picture.width) * 4);
        for (int x = 1; x <= margin; ++x) {
            std::memcpy(row - x * 4, source, 4);
            std::memcpy(row + (picture.width - 1 + x) * 4, source + (picture.width - 1) * 4, 4);
        }
    }
}

const DeviceTexture* AtlasPage::deviceTexture() {
    if (!texture)
        texture = device.createTexture(pixels);
    else if (changed)
        device.updateTexture(*texture, pixels);
    changed = false;
    return texture.get();
}

} // namespace engine
