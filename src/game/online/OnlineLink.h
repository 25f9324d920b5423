#pragma once

#include "game/online/OnlineSession.h"

#include <memory>

namespace engine {
class Runtime;
}

namespace online {

// What one run's online play shares with its match, kept in the runtime (Runtime::state): the session,
// which the app pumps before each frame (pumpOnline), and whether the duel is busy on this side (a shot in
// the air, the camera on its way, this side's turn), when a run that steps its own time runs at its own pace.
struct OnlineLink {
    OnlineSession* session = nullptr;
    bool busyHere = false;
    // The session opened by openOnline, living across scene loads from the menu to the duel and back.
    std::unique_ptr<OnlineSession> owned;
};

// Opens the run's session with the game server on the platform's sockets, leaving any session before.
// Whoever starts online play (the command line, the menu's Online panel) opens it here.
OnlineSession& openOnline(engine::Runtime& runtime, SessionRequest request);
// Leaves the run's session (a match still running is forfeited) and lets it go.
void closeOnline(engine::Runtime& runtime);
// Before each frame: reads what the server said, and loads the duel when a match begins.
void pumpOnline(engine::Runtime& runtime);

// Loads the duel scene for the session's new match at once (called between frames), in the two-player
// mode (stored as the last mode played) and seeded with the match's seed.
void startOnlineDuel(engine::Runtime& runtime);

// Whether the run waits on the game server alone: to connect, to be paired, for the other side's launch.
bool awaitingServer(engine::Runtime& runtime);

} // namespace online
