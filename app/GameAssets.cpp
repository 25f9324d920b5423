/*
 * Forwards lookups by name to the texture library or the sound library, unchanged.
 */
#include "GameAssets.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/render/TextureLibrary.h"

engine::Texture* GameAssets::texture(std::string_view name) { return textures.texture(name); }

engine::AudioClip* GameAssets::sound(std::string_view name) { return sounds.sound(name); }
