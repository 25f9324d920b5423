/*
 * Reads the stored mode directly, so the active scene has no say.
 */
#include "game/match/GameModeController.h"

#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

bool GameModeController::isEnemyRequired(engine::Runtime& runtime) {
    return runtime.settings().getInt("GAMEMODE") != 2;
}
