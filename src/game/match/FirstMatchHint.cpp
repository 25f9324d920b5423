/*
 * Shows the hint during the player's turns of a running match until the first shot, which is then
 * stored so that later matches skip it.
 */
#include "game/match/FirstMatchHint.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "game/match/MatchState.h"

void FirstMatchHint::fields(engine::Fields& f) {
    f("hint", hint);
    f("storeKey", storeKey);
}

void FirstMatchHint::awake() {
    seen = gameObject().runtime().settings().getInt(storeKey) != 0;
    // Hidden here even when already seen, because update() then returns early and would leave it
    // showing.
    if (engine::GameObject* shown = hint.get())
        shown->setActive(false);
}

void FirstMatchHint::update() {
    engine::GameObject* shown = hint.get();
    if (seen || !shown)
        return;
    // Checked before the turn, so a shot ends the hint even while playersTurn still holds.
    if (match::state(*this).playerArrowShot > 0) {
        seen = true;
        gameObject().runtime().settings().setInt(storeKey, 1);
        shown->setActive(false);
        return;
    }
    const bool mayAim = match::state(*this).gameIsStarted && !match::state(*this).gameIsFinished &&
                        match::state(*this).playersTurn;
    if (shown->activeSelf() != mayAim)
        shown->setActive(mayAim);
}
