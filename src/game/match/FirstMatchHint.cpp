/*
 * Switches one object on and off with the match state until the player's first shot. awake() reads
 * the stored flag and hides the hint; update() then follows GameController's static flags, and the
 * first shot stores the flag and ends the work for good.
 */
#include "game/match/FirstMatchHint.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "game/match/GameController.h"

void FirstMatchHint::fields(engine::Fields& f) {
    f("hint", hint);
    f("storeKey", storeKey);
}

void FirstMatchHint::awake() {
    seen = gameObject().runtime().settings().getInt(storeKey) != 0;
    if (engine::GameObject* shown = hint.get())
        shown->setActive(false);
}

void FirstMatchHint::update() {
    engine::GameObject* shown = hint.get();
    if (seen || !shown)
        return;
    if (GameController::playerArrowShot > 0) {
        seen = true;
        gameObject().runtime().settings().setInt(storeKey, 1);
        shown->setActive(false);
        return;
    }
    const bool mayAim =
        GameController::gameIsStarted && !GameController::gameIsFinished && GameController::playersTurn;
    if (shown->activeSelf() != mayAim)
        shown->setActive(mayAim);
}
