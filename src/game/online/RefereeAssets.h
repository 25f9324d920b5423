#pragma once

#include "engine/AssetLibrary.h"
#include "engine/Stage.h"

#include <filesystem>

// The art and sounds the duel scene names, for referees: a stage that never draws (its art is named, never
// loaded) and the game's sounds, measured and made only if played. One serves every referee made on its
// thread.
class RefereeAssets : public engine::AssetLibrary {
public:
    // `assets` is the game's assets folder.
    explicit RefereeAssets(const std::filesystem::path& assets);

    engine::Texture* texture(std::string_view name) override { return stage.texture(name); }
    engine::AudioClip* sound(std::string_view name) override { return stage.sound(name); }

private:
    engine::Stage stage;
};
