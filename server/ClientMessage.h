#pragma once

#include "Referee.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace server {

// The messages a client may send (PROTOCOL.md), each with its fields checked.
struct Hello {
    std::string name;
    std::optional<std::string> playerId; // 32 lowercase hex digits
    std::optional<std::string> secret;   // 64 lowercase hex digits: proves the player is playerId's
    std::optional<std::string> token;    // 32 lowercase hex digits
};
struct QuickMatch {};
struct CreateRoom {};
struct JoinRoom {
    std::string code; // six letters A-Z
};
struct LaunchShot {
    Launch launch;
};
struct Rematch {};
struct Leave {};

using ClientMessage = std::variant<Hello, QuickMatch, CreateRoom, JoinRoom, LaunchShot, Rematch, Leave>;

// A message read from one text frame, or why it was refused: malformed JSON, not an object, an unknown type,
// a field the type does not have (a client never sends an outcome, a hit or a damage), or a value out of its
// bounds. The refusal is a sentence for the `error` message.
struct ReadMessage {
    std::optional<ClientMessage> message;
    std::string refusal;
};

ReadMessage readClientMessage(std::string_view text);

// 1 to 16 characters of valid UTF-8, none of them a control character.
bool isPlayerName(std::string_view name);

} // namespace server
