#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The messages of the game server's protocol (server/PROTOCOL.md): the server's read into plain structs,
// every field checked, and the client's written. Nothing here touches a socket.
namespace online {

using Point = std::array<float, 2>;

struct Welcome {
    std::string playerId;
    std::string token;
    // Only with a new player id: what proves it is this player's from now on.
    std::optional<std::string> secret;
};
// A private room has its code and link; a quick match's wait has neither.
struct Waiting {
    std::string code;
    std::string link;
};
struct MatchStart {
    std::string matchId;
    std::uint64_t seed = 0;
    // This client's side: 0 the left figure, 1 the right one.
    int side = 0;
    std::array<std::string, 2> names;
    std::array<int, 2> health{};
    int turnSeconds = 30;
};
struct Turn {
    int side = 0;
    int round = 0;
    // Force units along x.
    float wind = 0;
    // Left on the turn's clock.
    float seconds = 0;
};
struct Shot {
    int side = 0;
    std::string weapon;
    // Degrees, 0 to 90, and percent, 15 to 100.
    float angle = 0;
    float power = 0;
    float wind = 0;
    // "head", "body", "leg" or "miss".
    std::string zone;
    int damage = 0;
    Point landing{};
    // Both sides' after the shot.
    std::array<int, 2> health{};
    std::array<Point, 2> positions{};
};
struct Timeout {
    int side = 0;
};
struct Opponent {
    enum class State { Dropped, Back, Left };
    State state = State::Dropped;
};
struct MatchEnd {
    int winner = 0;
    // "knockout" or "forfeit".
    std::string reason;
    std::array<int, 2> ratings{};
};
struct ServerError {
    std::string message;
};
// The room asked for is held by another server process: join it there.
struct Redirect {
    std::string url; // ws:// or wss://, checked
    std::string code;
};

using ServerMessage = std::variant<Welcome, Waiting, MatchStart, Turn, Shot, Timeout, Opponent, MatchEnd,
                                   ServerError, Redirect>;

// One message as the server sent it, or nothing with `why` saying what is wrong with it: not JSON, not an
// object, an unknown type, a field missing, of the wrong kind or out of its range. Fields it does not know
// are left alone.
std::optional<ServerMessage> readServerMessage(std::string_view text, std::string& why);

// The weapons a launch may name, in the protocol's words.
inline constexpr std::array<std::string_view, 5> weaponNames{"arrow", "axe", "bomb", "sword", "grenade"};
inline constexpr float minLaunchAngle = 0;
inline constexpr float maxLaunchAngle = 90;
inline constexpr float minLaunchPower = 15;
inline constexpr float maxLaunchPower = 100;

// 1 to 16 characters of valid UTF-8, none of them a control character.
bool validPlayerName(std::string_view name);
// Six letters A to Z.
bool validRoomCode(std::string_view code);
// 32 lowercase hexadecimal digits: a player's id and a reconnection token.
bool validHexId(std::string_view id);

// 64 lowercase hexadecimal digits.
bool validPlayerSecret(std::string_view secret);
// The id goes only with its secret; without both the server gives a new id.
std::string helloMessage(const std::string& name, const std::string& playerId, const std::string& secret,
                         const std::string& token);
std::string quickMessage();
std::string createRoomMessage();
std::string joinMessage(const std::string& code);
// The angle and power are kept to their ranges.
std::string launchMessage(std::string_view weapon, float angle, float power);
std::string rematchMessage();
std::string leaveMessage();

// At most `length` characters of outside text for a log line, control characters escaped.
std::string excerpt(std::string_view text, std::size_t length = 120);

} // namespace online
