/*
 * Keeps the runtime's one online session and moves the game into the duel scene when the server
 * starts a match. openOnline sets the session up, pumpOnline has to be called regularly to drive
 * it, and closeOnline ends it.
 */
#include "game/online/OnlineLink.h"

#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "game/match/MatchSettings.h"
#include "platform/Platform.h"

namespace online {

OnlineSession& openOnline(engine::Runtime& runtime, SessionRequest request) {
    // Destroys any earlier session first, so references returned by a previous call are no longer
    // valid.
    closeOnline(runtime);
    OnlineLink& link = runtime.state<OnlineLink>();
    link.owned = std::make_unique<OnlineSession>(platform::Platform::current().sockets(), runtime.settings(),
                                                 std::move(request));
    link.session = link.owned.get();
    return *link.owned;
}

void closeOnline(engine::Runtime& runtime) {
    OnlineLink& link = runtime.state<OnlineLink>();
    // Cleared before the session is destroyed, so the link never points at a dead one.
    link.session = nullptr;
    link.owned.reset();
}

void pumpOnline(engine::Runtime& runtime) {
    OnlineSession* session = runtime.state<OnlineLink>().session;
    if (!session)
        return;
    session->pump();
    if (session->takeNewMatch())
        startOnlineDuel(runtime);
}

void startOnlineDuel(engine::Runtime& runtime) {
    // The two-player layout from the match's seed, as the server's referee plays it.
    runtime.settings().setInt(match::gameModeKey, match::twoPlayersMode);
    // Needs a session with a match. Seeding comes before loading, as in DuelReferee, so the
    // scene's draws start from the same point.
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
