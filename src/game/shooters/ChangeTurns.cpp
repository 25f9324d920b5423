/*
 * Logs a side's health, then either starts the controller's next turn routine or, below 1 health,
 * sets a shared flag.
 */
#include "game/shooters/ChangeTurns.h"

#include "engine/Log.h"
#include "game/match/GameController.h"

#include <string>

void changeTurns(std::string_view healthName, int currentHealth, GameController* controller) {
    engine::log(std::string{healthName} + ": " + std::to_string(currentHealth));
    if (currentHealth >= 1) {
        if (controller)
            controller->startRoutine(controller->roundTurnManager());
        return;
    }
    // The flag is static, so it is set even when `controller` is null.
    GameController::noMoreShooting = true;
}
