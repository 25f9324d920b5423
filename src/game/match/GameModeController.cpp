/*
 * Answers from the stored mode, read anew on every call.
 */
#include "game/match/GameModeController.h"

#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

bool GameModeController::isEnemyRequired() {
    return engine::Runtime::current().settings().getInt("GAMEMODE") != 2;
}
