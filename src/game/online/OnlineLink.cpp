#include "game/online/OnlineLink.h"

#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "game/match/MatchSettings.h"
#include "game/online/OnlineSession.h"

namespace online {

void startOnlineDuel(engine::Runtime& runtime) {
    // The two-player layout from the match's seed, as the server's referee plays it.
    runtime.settings().setInt(match::gameModeKey, match::twoPlayersMode);
    runtime.randomEngine().seed(runtime.state<OnlineLink>().session->match()->seed);
    runtime.loadSceneNow(match::duelScene);
}

bool awaitingServer(engine::Runtime& runtime) {
    const OnlineLink& link = runtime.state<OnlineLink>();
    if (!link.session)
        return false;
    const LinkState state = link.session->state();
    if (state == LinkState::Failed || state == LinkState::Ended)
        return false;
    return link.session->awaitingServer() || !link.busyHere;
}

} // namespace online
