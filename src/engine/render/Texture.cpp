/*
 * Resolves a texture to its atlas page and coordinates, first making its library place whatever is
 * still waiting, so a first query can block or throw a LoadError.
 */
#include "engine/render/Texture.h"

#include "engine/render/AtlasPage.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

void Texture::settle() const {
    if (placer)
        placer->placeWaiting();
}

const DeviceTexture* Texture::deviceTexture() const {
    settle();
    return page ? page->deviceTexture() : nullptr;
}

int Texture::pageId() const {
    settle();
    return page ? page->id() : -1;
}

Vec2 Texture::pageUv(Vec2 textureCoordinate) const {
    settle();
    if (!page)
        return {textureCoordinate.x, 1 - textureCoordinate.y};
    // Flips y, as the page's origin is its top: in a 40-high area at y 50, bottom (0) gives 90 /
    // page height.
    return {(area.x + textureCoordinate.x * area.width) / static_cast<float>(page->width()),
            (area.y + (1 - textureCoordinate.y) * area.height) / static_cast<float>(page->height())};
}

void Texture::place(AtlasPage& atlasPage, PixelRect rect) {
    page = &atlasPage;
    area = rect;
    // Ends the waiting, so later queries skip the library.
    placer = nullptr;
}

void Texture::awaitPicture(TextureLibrary& library, int width, int height) {
    placer = &library;
    // Lets width() and height() answer before the picture is drawn.
    area.width = static_cast<float>(width);
    area.height = static_cast<float>(height);
}

} // namespace engine
