/*
 * Compares the match timer with its value a frame ago and spawns a floating text under this object
 * when it has grown.
 */
#include "game/birdhunt/BonusTimePopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "game/match/FloatingText.h"
#include "game/match/MatchState.h"

#include <cmath>
#include <string>

void BonusTimePopup::fields(engine::Fields& f) {
    f("popup", popup);
    f("offset", offset);
}

void BonusTimePopup::start() { lastTimer = match::state(*this).gameTimer; }

void BonusTimePopup::update() {
    const float gained = match::state(*this).gameTimer - lastTimer;
    lastTimer = match::state(*this).gameTimer;
    if (gained <= 0 || !popup)
        return;
    // Rounding hides the countdown's share of the frame: a growth of 2.98 shows as "+3 s".
    const int seconds = static_cast<int>(std::lround(gained));
    FloatingText::spawn(*popup, "+" + std::to_string(seconds) + " s", {offset, 0}, &gameObject()).name =
        "BonusPopup";
}
