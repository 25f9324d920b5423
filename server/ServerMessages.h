#pragma once

#include "Referee.h"

#include <array>
#include <optional>
#include <string>

// The texts of the messages the server sends (PROTOCOL.md), one JSON object each.
namespace server::messages {

// `newSecret` only with a new player id: the one time the secret goes out.
std::string welcome(const std::string& playerId, const std::string& token,
                    const std::optional<std::string>& newSecret);
std::string waitingForAnyone();
std::string waitingInRoom(const std::string& code);
std::string matchStart(const std::string& matchId, std::uint32_t seed, int side,
                       const std::array<std::string, 2>& names, const std::array<int, 2>& health,
                       int turnSeconds);
std::string turn(int side, int round, float wind, int secondsLeft);
std::string shot(int side, const Launch& launch, float wind, const ShotOutcome& outcome,
                 const std::array<int, 2>& health, const std::array<Point, 2>& positions);
std::string timeout(int side);
std::string opponent(const char* state); // "dropped", "back" or "left"
std::string matchEnd(int winner, const std::string& reason,
                     const std::optional<std::array<double, 2>>& ratings);
std::string error(const std::string& message);
// The room `code` is held by the server process at `url` (ws:// or wss://, ending in /play).
std::string redirect(const std::string& url, const std::string& code);

} // namespace server::messages
