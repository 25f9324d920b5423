/*
 * Copies the session's names, turn clock and link state into the HUD's texts each frame, keeping
 * no state of its own. The object switches itself off on waking without a session, and the texts
 * are left untouched while the session has no match. Each text may be unset and is then skipped.
 */
#include "game/online/OnlineHud.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/i18n/Translate.h"
#include "engine/ui/Text.h"
#include "game/online/OnlineLink.h"
#include "game/online/OnlineSession.h"

#include <cmath>

void OnlineHud::fields(engine::Fields& f) {
    f("uiClock", uiClock);
    f("uiLink", uiLink);
    f("uiPlayerName", uiPlayerName);
    f("uiEnemyName", uiEnemyName);
}

void OnlineHud::awake() {
    if (!gameObject().runtime().state<online::OnlineLink>().session)
        gameObject().setActive(false);
}

void OnlineHud::update() {
    const online::OnlineSession* session = gameObject().runtime().state<online::OnlineLink>().session;
    if (!session || !session->match())
        return;
    const online::MatchStart& match = *session->match();
    // Sides index the names directly, so 0 is the left figure's name whichever side this player
    // has.
    const auto named = [&match](int side) {
        return side == match.side ? engine::fill(engine::tr("{name} (you)"), {{"name", match.names[side]}})
                                  : match.names[side];
    };
    if (uiPlayerName)
        uiPlayerName->text = named(0);
    if (uiEnemyName)
        uiEnemyName->text = named(1);
    if (uiClock) {
        const auto& turn = session->turn();
        uiClock->text =
            turn ? clockText(turn->side == match.side, match.names[turn->side], session->turnSecondsLeft())
                 : std::string{};
    }
    if (uiLink)
        uiLink->text = engine::tr(online::linkLabel(session->state()));
}

std::string OnlineHud::clockText(bool ownTurn, const std::string& otherName, float secondsLeft) {
    // Up to the next whole second, so the clock shows 0:00 only when the time is up.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    // With 64.2 seconds left the count is 65, shown as "1:05"; a negative time has already been
    // raised to 0.
    const std::string clock =
        std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
    return ownTurn
               ? engine::fill(engine::tr("Your turn {clock}"), {{"clock", clock}})
               : engine::fill(engine::tr("{name}'s turn {clock}"), {{"name", otherName}, {"clock", clock}});
}
