#pragma once

#include "../ScratchFolder.h"
#include "BareDuelWorld.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Stage.h"

#include <filesystem>
#include <vector>

// The duel scene of an assets folder played undrawn to the player's first turn, with settings of its own
// that are removed with it.
class DuelOpening {
public:
    DuelOpening(const engine::DisplayOptions& display, const std::filesystem::path& assets);

    engine::Stage& stage() { return shownOn; }
    engine::Runtime& runtime() { return game; }
    // Every static of the game's physics world as it stands, for a bare world to hold the same.
    std::vector<BareStatic> statics();

private:
    ScratchFolder scratch{"longdraw-duel-opening"};
    engine::Stage shownOn;
    engine::SettingsStore settings;
    engine::Runtime game;
};
