/*
 * Carries one online match from the command line's flags to the run's report. The constructor
 * opens the runtime's session with a request built from the options, and the destructor closes it.
 * In between, beforeFrame pumps the session once a frame and adds up game seconds after a result,
 * which over() compares with resultSeconds. report() only reads the session.
 */
#include "OnlineRun.h"

#include "engine/Runtime.h"
#include "game/online/OnlineLink.h"

#include <cstdio>

namespace {

// Needs options.online to be set, as it is dereferenced unchecked.
online::SessionRequest requestOf(const Options& options) {
    online::SessionRequest request;
    request.url = *options.online;
    // Join comes before createRoom, and Quick is what remains; pairingName keeps the same order so
    // the report names the pairing that was requested.
    request.pairing = options.join         ? online::Pairing::Join
                      : options.createRoom ? online::Pairing::CreateRoom
                                           : online::Pairing::Quick;
    request.code = options.join.value_or("");
    request.name = options.name.value_or("");
    return request;
}

const char* pairingName(const Options& options) {
    return options.join ? "join" : options.createRoom ? "createRoom" : "quick";
}

} // namespace

// The session's initializer reads the member `options`, which is ready because it is declared
// before `session`. Both references must outlive this object.
OnlineRun::OnlineRun(const Options& chosen, engine::Runtime& runtime)
    : options(chosen), runtime(runtime), session(&online::openOnline(runtime, requestOf(options))) {}

OnlineRun::~OnlineRun() { online::closeOnline(runtime); }

void OnlineRun::beforeFrame(double seconds) {
    // Copied before the pump, which may change it, so the code is printed only in the frame that
    // brings a new one.
    const std::string roomBefore = session->roomCode();
    online::pumpOnline(runtime);
    if (session->roomCode() != roomBefore && options.createRoom) {
        // On standard output as it comes, for the one to tell it to the other player (or a test to read it).
        std::printf("Room code: %s\n", session->roomCode().c_str());
        // Output to a pipe is buffered, so without the flush a waiting reader might not get the
        // code until much later.
        std::fflush(stdout);
    }
    // Tested after the pump, so the frame that brings the result already counts: at 0.5 s a frame,
    // the sixth such frame reaches 3 s.
    if (session->result())
        sinceEnd += seconds;
}

bool OnlineRun::over() const { return failed() || (session->result() && sinceEnd >= resultSeconds); }

bool OnlineRun::awaitingServer() const { return online::awaitingServer(runtime); }

nlohmann::json OnlineRun::report() const {
    nlohmann::json history = nlohmann::json::array();
    for (const online::LinkHistoryEntry& line : session->history())
        history.push_back({{"seconds", line.seconds}, {"what", line.what}});
    nlohmann::json report{
        {"server", *options.online},
        {"pairing", pairingName(options)},
        {"name", session->playerName()},
        {"playerId", session->playerId()},
        {"roomCode",
         session->roomCode().empty() ? nlohmann::json(nullptr) : nlohmann::json(session->roomCode())},
        {"state", online::linkLabel(session->state())},
        {"problem", session->problem()},
        {"history", history},
        {"match", nullptr},
        {"result", nullptr},
    };
    if (const auto& match = session->match())
        report["match"] = {{"matchId", match->matchId},
                           {"seed", match->seed},
                           {"side", match->side},
                           {"names", match->names}};
    // `winner` indexes the match's names and is compared with `side`, so both use one numbering.
    // This part relies on the match still being there when a result is.
    if (const auto& result = session->result())
        report["result"] = {{"winner", result->winner},
                            {"winnerName", session->match()->names[result->winner]},
                            {"won", result->winner == session->match()->side},
                            {"reason", result->reason},
                            {"ratings", result->ratings}};
    return report;
}
