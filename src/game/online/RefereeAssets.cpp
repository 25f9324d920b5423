/*
 * Hands the game's sounds and music to a stage that has no display.
 */
#include "game/online/RefereeAssets.h"

#include "game/GameSounds.h"

RefereeAssets::RefereeAssets(const std::filesystem::path& assets)
    : stage({.mode = engine::DisplayMode::None}, assets / "art", false) {
    addGameSounds(stage.sounds());
    addGameMusic(stage.sounds());
}
