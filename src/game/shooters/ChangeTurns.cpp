/*
 * Logs the health left, then starts the controller's turn routine at 1 or more, or sets
 * noMoreShooting below that.
 */
#include "game/shooters/ChangeTurns.h"

#include "engine/Log.h"
#include "game/match/GameController.h"
#include "game/match/MatchState.h"

#include <string>

void changeTurns(engine::Runtime& runtime, std::string_view healthName, int currentHealth,
                 GameController* controller) {
    engine::log(std::string{healthName} + ": " + std::to_string(currentHealth));
    if (currentHealth >= 1) {
        // Without a controller no turn routine starts.
        if (controller)
            controller->startRoutine(controller->roundTurnManager());
        return;
    }
    match::state(runtime).noMoreShooting = true;
}
