#include "game/frontend/DesktopPause.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "game/match/GameController.h"
#include "game/match/PauseManager.h"

void DesktopPause::start() { pause = getComponent<PauseManager>(); }

void DesktopPause::update() {
    if (!engine::Input::escapePressed() || GameController::gameIsFinished)
        return;
    if (PauseManager::isGamePaused)
        pause->UnPauseGame();
    else
        pause->PauseGame();
}

void DesktopPause::onApplicationFocus(bool focus) {
    // Coming back, the player resumes when ready; the panel waits.
    if (!focus && !PauseManager::isGamePaused && !GameController::gameIsFinished)
        pause->PauseGame();
}
