#pragma once

#include "engine/AssetLibrary.h"

namespace engine {
class SoundLibrary;
class TextureLibrary;
} // namespace engine

// The textures and sounds that scene files name: the art of the texture library, the clips of the sound
// library. Both must outlive it.
class GameAssets : public engine::AssetLibrary {
public:
    GameAssets(engine::TextureLibrary& textures, engine::SoundLibrary& sounds)
        : textures(textures), sounds(sounds) {}
    engine::Texture* texture(std::string_view name) override;
    engine::AudioClip* sound(std::string_view name) override;

private:
    engine::TextureLibrary& textures;
    engine::SoundLibrary& sounds;
};
