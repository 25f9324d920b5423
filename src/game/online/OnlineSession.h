#pragma once

#include "game/online/OnlineMessages.h"
#include "platform/OnlineSocket.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class SettingsStore;
}

namespace online {

// How a player asks to be paired.
enum class Pairing { Quick, CreateRoom, Join };

struct SessionRequest {
    // ws:// or wss://, checked before (platform::parseSocketUrl).
    std::string url;
    Pairing pairing = Pairing::Quick;
    // The room to join (Pairing::Join): six letters A to Z.
    std::string code;
    // 1 to 16 printable characters; empty: defaultPlayerName.
    std::string name;
};

inline constexpr const char* defaultPlayerName = "Player";
// The settings keys of this device's player id and of the secret that proves it, both given by the server
// once.
inline constexpr const char* playerIdKey = "OnlinePlayerId";
inline constexpr const char* playerSecretKey = "OnlinePlayerSecret";

// How the connection stands, as a player is told.
enum class LinkState {
    Connecting,
    Waiting,
    Connected,
    Reconnecting,
    OpponentDropped,
    OpponentLeft,
    Ended,
    Failed
};

// "Connecting...", "Waiting for an opponent", "Connected", "Reconnecting...", "Opponent dropped",
// "Opponent left", "Match over", "Offline".
std::string linkLabel(LinkState state);

// What the match plays, in the order the server said it. A MatchStart here is the same match again after a
// reconnection: its health is the match as it stands.
using MatchEvent = std::variant<MatchStart, Turn, Shot, Timeout, MatchEnd>;

// One line of the connection's history, with the wall seconds since the session began.
struct LinkHistoryEntry {
    double seconds = 0;
    std::string what;
};

// A player's side of the game server's protocol over one socket at a time. It says hello with the
// player's name and this device's id and secret (kept in the settings store), asks for the pairing, and then
// hands the match what the server says. When the socket drops during a wait or a match it connects again by
// itself, with the token the server gave, for as long as the server keeps the seat (reconnectWindow seconds);
// after that, or when the first connection fails, it is Failed and problem() says why. A message from the
// server that is malformed is logged and dropped; the session goes on. Everything runs on the main thread:
// pump() once per frame.
class OnlineSession {
public:
    // Wall seconds from any fixed start; the steady clock when none is given.
    using WallClock = std::function<double()>;
    static constexpr double reconnectWindow = 30;
    // Between two tries to reconnect: doubling from the first to the longest.
    static constexpr double firstRetrySeconds = 0.5;
    static constexpr double longestRetrySeconds = 4;

    OnlineSession(platform::SocketConnector& sockets, engine::SettingsStore& settings, SessionRequest request,
                  WallClock clock = {});
    // Closes the socket: a match still running is left, and the other side wins it.
    ~OnlineSession();
    OnlineSession(const OnlineSession&) = delete;
    OnlineSession& operator=(const OnlineSession&) = delete;

    // Reads what arrived and connects again when it is time.
    void pump();

    LinkState state() const { return link; }
    // The last thing that went wrong, in English for the log and the report; empty when nothing did.
    const std::string& problem() const { return lastProblem; }
    // Why the session failed, in the player's language; empty while it has not.
    const std::string& problemLine() const { return playerProblem; }
    const std::string& playerName() const { return name; }
    const std::string& playerId() const { return id; }
    // The private room's code and link once the server made it (createRoom) or the code joined.
    const std::string& roomCode() const { return code; }
    const std::string& roomLink() const { return roomAddress; }

    // The match being played (or the last one), from its matchStart.
    const std::optional<MatchStart>& match() const { return current; }
    // Whether a match began since the last call (a new one, not the same one after a reconnection).
    bool takeNewMatch() { return std::exchange(matchBegan, false); }
    // What the match must play, oldest first, since the last call.
    std::vector<MatchEvent> takeEvents() { return std::exchange(events, {}); }
    // The turn under way and its clock's seconds left, counted down on the wall clock from the server's.
    const std::optional<Turn>& turn() const { return currentTurn; }
    float turnSecondsLeft() const;
    const std::optional<MatchEnd>& result() const { return ending; }
    const std::vector<LinkHistoryEntry>& history() const { return lines; }
    // Waiting on the server: to connect, to be paired, for the other side's launch. A run that steps its
    // own time faster keeps to the wall's pace meanwhile.
    bool awaitingServer() const;

    // This side's launch, on its turn: the weapon in the protocol's words, degrees and percent.
    void launch(std::string_view weapon, float angle, float power);
    // After the match's end: a new match starts when both sides ask.
    void rematch();
    // Leaves the room, or forfeits the match.
    void leave();

private:
    void connect();
    void opened();
    void received(const std::string& text);
    void closed(const platform::SocketEvent& event);
    void handle(const Welcome& message);
    void handle(const Waiting& message);
    void handle(const MatchStart& message);
    void handle(const Turn& message);
    void handle(const Shot& message);
    void handle(const Timeout& message);
    void handle(const Opponent& message);
    void handle(const MatchEnd& message);
    void handle(const ServerError& message);
    void handle(const Redirect& message);
    void askToBePaired();
    void fail(const std::string& why, std::string line);
    void note(const std::string& what);
    void send(const std::string& message);
    double now() const { return clock(); }

    platform::SocketConnector& sockets;
    engine::SettingsStore& settings;
    SessionRequest request;
    WallClock clock;
    double began = 0;
    std::string name;
    std::string id;
    std::string secret; // never logged, noted nor reported
    std::unique_ptr<platform::OnlineSocket> socket;
    LinkState link = LinkState::Connecting;
    std::string lastProblem;
    std::string playerProblem;
    std::string token;
    std::string code;
    std::string roomAddress;
    std::optional<MatchStart> current;
    bool matchBegan = false;
    bool matchOn = false;
    std::vector<MatchEvent> events;
    std::optional<Turn> currentTurn;
    double turnGivenAt = 0;
    std::optional<MatchEnd> ending;
    std::vector<LinkHistoryEntry> lines;
    bool leaving = false;
    // The server took the pairing asked for: it said `waiting` or started the match.
    bool pairingTaken = false;
    // Sent on to the server process holding the room, once: a second redirect is refused as a loop.
    bool redirected = false;
    // While the socket is down: when it dropped, when to try again and how long the wait after that is.
    std::optional<double> droppedAt;
    double retryAt = 0;
    double retryWait = firstRetrySeconds;
};

} // namespace online
