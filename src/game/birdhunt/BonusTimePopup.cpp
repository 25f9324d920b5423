#include "game/birdhunt/BonusTimePopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/i18n/Translate.h"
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
    const int seconds = static_cast<int>(std::lround(gained));
    FloatingText::spawn(
        *popup, engine::fill(engine::tr("+{seconds} s"), {{"seconds", engine::formatNumber(seconds)}}),
        {offset, 0}, &gameObject())
        .name = "BonusPopup";
}
