#pragma once

namespace engine {
class Runtime;
}

namespace online {

class OnlineSession;

// What one run's online play shares with its match, kept in the runtime (Runtime::state): the session,
// which the app owns and pumps before each frame, and whether the duel is busy on this side (a shot in the
// air, the camera on its way, this side's turn), when a run that steps its own time runs at its own pace.
struct OnlineLink {
    OnlineSession* session = nullptr;
    bool busyHere = false;
};

// Loads the duel scene for the session's new match at once (called between frames), in the two-player
// mode (stored as the last mode played) and seeded with the match's seed.
void startOnlineDuel(engine::Runtime& runtime);

// Whether the run waits on the game server alone: to connect, to be paired, for the other side's launch.
bool awaitingServer(engine::Runtime& runtime);

} // namespace online
