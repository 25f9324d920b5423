#pragma once

#include <string_view>

namespace engine {

class AudioClip;
class Texture;

// Where scene files find textures and sounds by name. The presentation layer provides one; without it no
// scene may name a texture or a sound.
class AssetLibrary {
public:
    virtual ~AssetLibrary() = default;
    // Null when nothing has that name.
    virtual Texture* texture(std::string_view name) = 0;
    virtual AudioClip* sound(std::string_view name) = 0;
};

} // namespace engine
