/*
 * Answers drawing questions through the atlas page the texture was placed on, with fixed answers
 * until place has been called.
 */
#include "engine/render/Texture.h"

#include "engine/render/AtlasPage.h"

namespace engine {

const DeviceTexture* Texture::deviceTexture() const { return page ? page->deviceTexture() : nullptr; }

int Texture::pageId() const { return page ? page->id() : -1; }

Vec2 Texture::pageUv(Vec2 textureCoordinate) const {
    if (!page)
        return {textureCoordinate.x, 1 - textureCoordinate.y};
    // A 100x50 picture at (2, 2) on a 256x256 page maps (0, 0) to (2/256, 52/256). The result
    // holds only while the page keeps its size.
    return {(area.x + textureCoordinate.x * area.width) / static_cast<float>(page->width()),
            (area.y + (1 - textureCoordinate.y) * area.height) / static_cast<float>(page->height())};
}

void Texture::place(AtlasPage& atlasPage, PixelRect rect) {
    page = &atlasPage;
    area = rect;
}

} // namespace engine
