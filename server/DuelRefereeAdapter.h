#pragma once

#include "Referee.h"

#include <filesystem>

namespace server {

// Referees that play each match with the game's own rules, headless (DuelReferee): the "Game" scene's duel
// from the assets in `assets`. Each match thread keeps the settings its referees need in a folder of its
// own under `settingsFolder`. Throws what the game throws for assets it cannot load, from the factory.
RefereeSource duelReferees(std::filesystem::path assets, std::filesystem::path settingsFolder);

} // namespace server
