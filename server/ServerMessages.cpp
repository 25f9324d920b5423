#include "ServerMessages.h"

#include <nlohmann/json.hpp>

namespace server::messages {
namespace {

using nlohmann::json;

json point(Point at) { return json::array({at.x, at.y}); }

} // namespace

std::string welcome(const std::string& playerId, const std::string& token,
                    const std::optional<std::string>& newSecret) {
    json message{{"type", "welcome"}, {"playerId", playerId}, {"token", token}};
    if (newSecret)
        message["secret"] = *newSecret;
    return message.dump();
}

std::string waitingForAnyone() { return json{{"type", "waiting"}}.dump(); }

std::string waitingInRoom(const std::string& code) {
    return json{{"type", "waiting"}, {"code", code}, {"link", "?room=" + code}}.dump();
}

std::string matchStart(const std::string& matchId, std::uint32_t seed, int side,
                       const std::array<std::string, 2>& names, const std::array<int, 2>& health,
                       int turnSeconds) {
    return json{
        {"type", "matchStart"}, {"matchId", matchId},        {"seed", seed}, {"side", side}, {"names", names},
        {"health", health},     {"turnSeconds", turnSeconds}}
        .dump();
}

std::string turn(int side, int round, float wind, int secondsLeft) {
    return json{{"type", "turn"}, {"side", side}, {"round", round}, {"wind", wind}, {"seconds", secondsLeft}}
        .dump();
}

std::string shot(int side, const Launch& launch, float wind, const ShotOutcome& outcome,
                 const std::array<int, 2>& health, const std::array<Point, 2>& positions) {
    const json landed{
        {"zone", outcome.zone}, {"damage", outcome.damage}, {"landing", point(outcome.landing)}};
    return json{{"type", "shot"},
                {"side", side},
                {"weapon", launch.weapon},
                {"angle", launch.angle},
                {"power", launch.power},
                {"wind", wind},
                {"outcome", landed},
                {"health", health},
                {"positions", json::array({point(positions[0]), point(positions[1])})}}
        .dump();
}

std::string timeout(int side) { return json{{"type", "timeout"}, {"side", side}}.dump(); }

std::string opponent(const char* state) { return json{{"type", "opponent"}, {"state", state}}.dump(); }

std::string matchEnd(int winner, const std::string& reason,
                     const std::optional<std::array<double, 2>>& ratings) {
    json message{{"type", "matchEnd"}, {"winner", winner}, {"reason", reason}, {"ratings", nullptr}};
    if (ratings)
        message["ratings"] = *ratings;
    return message.dump();
}

std::string error(const std::string& message) { return json{{"type", "error"}, {"message", message}}.dump(); }

std::string redirect(const std::string& url, const std::string& code) {
    return json{{"type", "redirect"}, {"url", url}, {"code", code}}.dump();
}

} // namespace server::messages
