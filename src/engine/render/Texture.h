#pragma once

#include "engine/Math.h"
#include "engine/render/RenderDevice.h"

#include <string>

namespace engine {

class AtlasPage;
class TextureLibrary;

// A picture from the art, as drawn now: a rectangle of one atlas page. Owned by its texture library; its
// address stays the same for the library's lifetime, even when the art is rasterised again for another
// window size (the page, the rectangle and the pixel size then change).
class Texture {
public:
    explicit Texture(std::string name) : textureName(std::move(name)) {}
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return textureName; }
    // Device pixels as rasterised (or being rasterised).
    int width() const { return static_cast<int>(area.width); }
    int height() const { return static_cast<int>(area.height); }

    // The page to draw with, its pixels up to date; null until the texture is placed. A texture still
    // being rasterised is placed first (with the others its library is rasterising).
    const DeviceTexture* deviceTexture() const;
    // The page's number: draws of equal numbers share a device texture. -1 until placed.
    int pageId() const;
    // The device texture coordinate (origin top left of the page) of a point given in this texture's
    // coordinates ((0, 0) its bottom left, (1, 1) its top right).
    Vec2 pageUv(Vec2 textureCoordinate) const;

    // Puts the texture at `rect` of `page` (page pixels from the top left): the library's job.
    void place(AtlasPage& page, PixelRect rect);
    // Its picture of `width` x `height` pixels is being rasterised for `library`, which owns the texture
    // and places it when it is first drawn: the library's job.
    void awaitPicture(TextureLibrary& library, int width, int height);
    // No picture came: it stays unplaced.
    void stopWaiting() { placer = nullptr; }

private:
    void settle() const;

    std::string textureName;
    AtlasPage* page = nullptr;
    PixelRect area;
    // Set while the picture is being rasterised: its owner, which places it.
    TextureLibrary* placer = nullptr;
};

} // namespace engine
