#include "game/online/OnlineLink.h"

#include "engine/Runtime.h"
#include "game/match/MatchSettings.h"
#include "game/online/OnlineSession.h"

namespace online {

void startOnlineDuel(engine::Runtime& runtime) { runtime.loadScene(match::duelScene); }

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
