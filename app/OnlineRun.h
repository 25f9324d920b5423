#pragma once

#include "CommandLine.h"
#include "game/online/OnlineSession.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

// A run's online match as the command line asks for it (--online): the runtime's session with the game
// server (online::openOnline), pumped before each frame, which loads the duel when the server starts a
// match; a private room's code goes to standard output as "Room code: CODE". A headless run ends once the
// match has ended and its result has been on screen a moment, or when the session has given up.
class OnlineRun {
public:
    // Game seconds the result stays on screen before a headless run ends.
    static constexpr double resultSeconds = 3;

    OnlineRun(const Options& options, engine::Runtime& runtime);
    ~OnlineRun();
    OnlineRun(const OnlineRun&) = delete;
    OnlineRun& operator=(const OnlineRun&) = delete;

    // Before each frame of `seconds`: what the server said, and a new match's duel.
    void beforeFrame(double seconds);
    // Whether a headless run has nothing more to wait for.
    bool over() const;
    // Whether the run got what it asked: a match played to its end.
    bool succeeded() const { return session->result().has_value(); }
    // Whether the session gave up (and logged why).
    bool failed() const { return session->state() == online::LinkState::Failed; }
    bool awaitingServer() const;
    // The report's "online" section: the server, the pairing and room, the match with both names and sides,
    // the result, the connection's history.
    nlohmann::json report() const;

private:
    const Options& options;
    engine::Runtime& runtime;
    // The runtime's session (online::openOnline), as long as this run lasts.
    online::OnlineSession* session;
    double sinceEnd = 0;
};
