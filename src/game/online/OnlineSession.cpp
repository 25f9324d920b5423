/*
 * Keeps a player connected to the game server, from the first hello through pairing and match to
 * the end. pump() drives it: it drains the socket's events, and each text goes through
 * readServerMessage() to the handle() for its struct, which updates the state and queues what the
 * match must play. A lost connection is retried from pump() until a new welcome arrives or the
 * reconnection window runs out. The link state and matchOn decide together which messages count,
 * whether a closed socket is retried and whether a refusal ends the session.
 */
#include "game/online/OnlineSession.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/i18n/Translate.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace online {

namespace {

// A steady clock does not jump when the system time is changed, so retry waits and turn countdowns
// keep their length. Only differences between readings matter.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const char* sideName(int side) { return side == 0 ? "left" : "right"; }

// The server's English refusal of a pairing as the player reads it: the refusals a player can cause (a
// name, a room code) in their own words, any other as a refusal.
std::string refusalLine(std::string_view serverWords, const std::string& code) {
    // Compares only the start, ignoring case, so the server may end its sentence freely: "There is
    // no room ABCDEF" still matches. The size check comes first because the comparison reads as
    // many characters as the start has.
    const auto says = [serverWords](std::string_view start) {
        return serverWords.size() >= start.size() &&
               std::equal(start.begin(), start.end(), serverWords.begin(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    };
    if (says("there is no room"))
        return engine::fill(engine::tr("There is no room {code}"), {{"code", code}});
    if (says("a room code is"))
        return engine::tr("A room code is six letters A-Z");
    if (says("this is your own room"))
        return engine::tr("This is your own room");
    if (says("a name is"))
        return engine::tr("A name is 1 to 16 letters");
    return engine::tr("The game server refused to pair you");
}

} // namespace

std::string linkLabel(LinkState state) {
    switch (state) {
    case LinkState::Connecting:
        return engine::trLater("Connecting...");
    case LinkState::Waiting:
        return engine::trLater("Waiting for an opponent");
    case LinkState::Connected:
        return engine::trLater("Connected");
    case LinkState::Reconnecting:
        return engine::trLater("Reconnecting...");
    case LinkState::OpponentDropped:
        return engine::trLater("Opponent dropped");
    case LinkState::OpponentLeft:
        return engine::trLater("Opponent left");
    case LinkState::Ended:
        return engine::trLater("Match over");
    case LinkState::Failed:
        return engine::trLater("Offline");
    }
    // Every state returns above. Leaving out a default lets the compiler warn when a new state has
    // no label.
    return {};
}

// Members are initialised in the order the header declares them: request and clock must stay ahead
// of began and name, which read them.
OnlineSession::OnlineSession(platform::SocketConnector& sockets, engine::SettingsStore& settings,
                             SessionRequest asked, WallClock wallClock)
    : sockets(sockets), settings(settings), request(std::move(asked)),
      clock(wallClock ? std::move(wallClock) : WallClock{steadySeconds}), began(clock()),
      name(request.name.empty() ? defaultPlayerName : request.name) {
    id = settings.getString(playerIdKey);
    secret = settings.getString(playerSecretKey);
    // An id without its secret proves nothing: the server gives a new pair.
    if (!validHexId(id) || !validPlayerSecret(secret)) {
        id.clear();
        secret.clear();
    }
    // A joining player's room code is known at once; a created room's arrives with the server's
    // Waiting.
    if (request.pairing == Pairing::Join)
        code = request.code;
    connect();
}

// Says goodbye only while a match is on. After leave() or fail() matchOn is false, so no second
// leave message goes out.
OnlineSession::~OnlineSession() {
    if (socket) {
        if (matchOn)
            send(leaveMessage());
        socket->close();
    }
}

// Only starts the attempt; its outcome arrives later as an Opened or Closed event in pump().
void OnlineSession::connect() {
    note(droppedAt ? "reconnecting to " + request.url : "connecting to " + request.url);
    socket = sockets.connect(request.url);
}

void OnlineSession::pump() {
    // Requiring the Reconnecting state stops the retries once leave() or fail() has moved the
    // session to Ended or Failed.
    if (!socket && droppedAt && link == LinkState::Reconnecting && now() >= retryAt)
        connect();
    if (!socket)
        return;
    for (const platform::SocketEvent& event : socket->drain()) {
        switch (event.kind) {
        case platform::SocketEvent::Kind::Opened:
            opened();
            break;
        case platform::SocketEvent::Kind::Message:
            received(event.text);
            break;
        case platform::SocketEvent::Kind::Closed:
            closed(event);
            // closed() has let the socket go, so nothing after it in this batch is handled.
            return;
        }
        // A message can make the session fail, which drops the socket in the middle of the batch.
        if (!socket)
            return;
    }
}

// Hello is the first message on every connection, including a retry or a redirect. After an
// earlier welcome it carries the token, by which the server knows the player again.
void OnlineSession::opened() {
    note("connected");
    send(helloMessage(name, id, secret, token));
}

void OnlineSession::received(const std::string& text) {
    std::string why;
    const std::optional<ServerMessage> message = readServerMessage(text, why);
    if (!message) {
        engine::logError("Online: the server sent a message the game cannot read (" + why +
                         "), left alone: " + excerpt(text));
        return;
    }
    // Picks the handle() overload for the struct held; a message type without one does not
    // compile.
    std::visit([this](const auto& read) { handle(read); }, *message);
}

void OnlineSession::closed(const platform::SocketEvent& event) {
    socket.reset();
    note("closed: " + event.text + (event.closeCode ? " (" + std::to_string(event.closeCode) + ")" : ""));
    // These closes are expected: the player left, the session already failed, or the match is
    // over. None is retried.
    if (leaving || link == LinkState::Failed || (link == LinkState::Ended && !matchOn))
        return;
    // Without a token the server never welcomed this session, so there is no seat to return to and
    // it fails at once.
    if (token.empty())
        return fail("Cannot connect to the game server: " + event.text,
                    engine::tr("Cannot reach the game server"));
    // The first drop is retried on the next pump. Each failed try then waits longer: 0.5, 1, 2, 4
    // and from there 4 seconds. droppedAt stays set until a welcome, so a socket that opens and
    // closes again before one does not restart the window.
    if (!droppedAt) {
        droppedAt = now();
        retryWait = firstRetrySeconds;
        retryAt = now();
    } else {
        retryAt = now() + retryWait;
        retryWait = std::min(retryWait * 2, longestRetrySeconds);
    }
    // Measured from the first drop, not from the last try, and checked whenever a try closes.
    if (now() - *droppedAt >= reconnectWindow)
        return fail("Lost the connection to the game server: " + event.text,
                    engine::tr("Lost the connection to the game server"));
    link = LinkState::Reconnecting;
}

void OnlineSession::handle(const Welcome& message) {
    // Has to be read before the reset below, which erases the sign that this is a return.
    const bool again = droppedAt.has_value();
    droppedAt.reset();
    token = message.token;
    id = message.playerId;
    // The id and secret are saved together, since one is useless without the other at the next
    // start.
    if (message.secret) {
        secret = *message.secret;
        settings.setString(playerIdKey, id);
        settings.setString(playerSecretKey, secret);
    }
    note(again ? "welcomed back" : "welcomed");
    // Back in a match, the server sends it as it stands; anything else starts over.
    if (!matchOn)
        askToBePaired();
    else
        link = LinkState::Connected;
}

void OnlineSession::askToBePaired() {
    if (link == LinkState::Ended)
        return;
    link = LinkState::Waiting;
    // Cleared before asking, so that an error arriving ahead of the server's answer is taken as a
    // refusal of this request.
    pairingTaken = false;
    switch (request.pairing) {
    case Pairing::Quick:
        send(quickMessage());
        break;
    case Pairing::CreateRoom:
        send(createRoomMessage());
        break;
    case Pairing::Join:
        send(joinMessage(request.code));
        break;
    }
}

void OnlineSession::handle(const Waiting& message) {
    link = LinkState::Waiting;
    pairingTaken = true;
    if (!message.code.empty()) {
        code = message.code;
        roomAddress = message.link;
        note("waiting in room " + code);
    } else {
        note("waiting for a quick match");
    }
}

void OnlineSession::handle(const MatchStart& message) {
    link = LinkState::Connected;
    // The same match after a reconnection: it is queued behind the events not yet taken, so the
    // match can adopt the health as it stands, and takeNewMatch() does not report it.
    if (matchOn && current && current->matchId == message.matchId) {
        note("back in match " + message.matchId);
        current = message;
        events.emplace_back(message);
        return;
    }
    note("match " + message.matchId + " as the " + sideName(message.side) + " side, " + message.names[0] +
         " against " + message.names[1]);
    // A new match drops whatever the last one left, its untaken events included. This MatchStart
    // is not queued; it is announced by takeNewMatch() and read through match().
    current = message;
    matchOn = true;
    pairingTaken = true;
    matchBegan = true;
    ending.reset();
    currentTurn.reset();
    events.clear();
}

void OnlineSession::handle(const Turn& message) {
    if (!matchOn)
        return engine::logError("Online: the server gave a turn outside a match; left alone");
    currentTurn = message;
    // The moment of arrival is kept because turnSecondsLeft() counts down from it.
    turnGivenAt = now();
    events.emplace_back(message);
}

void OnlineSession::handle(const Shot& message) {
    if (!matchOn)
        return engine::logError("Online: the server sent a shot outside a match; left alone");
    events.emplace_back(message);
}

void OnlineSession::handle(const Timeout& message) {
    if (!matchOn)
        return engine::logError("Online: the server ran out a turn outside a match; left alone");
    note(std::string{"the "} + sideName(message.side) + " side's time ran out");
    events.emplace_back(message);
}

// Changes only the state shown. The match stays on until a MatchEnd, even when the opponent has
// left.
void OnlineSession::handle(const Opponent& message) {
    switch (message.state) {
    case Opponent::State::Dropped:
        link = LinkState::OpponentDropped;
        note("the opponent dropped");
        break;
    case Opponent::State::Back:
        link = LinkState::Connected;
        note("the opponent is back");
        break;
    case Opponent::State::Left:
        link = LinkState::OpponentLeft;
        note("the opponent left");
        break;
    }
}

void OnlineSession::handle(const MatchEnd& message) {
    if (!matchOn)
        return engine::logError("Online: the server ended a match that was not on; left alone");
    // The socket stays open for a rematch, and current is kept so that match() still answers for
    // the match just played.
    matchOn = false;
    ending = message;
    currentTurn.reset();
    link = LinkState::Ended;
    note(std::string{"the match ended: the "} + sideName(message.winner) + " side won by " + message.reason);
    events.emplace_back(message);
}

void OnlineSession::handle(const ServerError& message) {
    lastProblem = message.message;
    engine::logError("Online: the server refused the last message: " + message.message);
    note("refused: " + message.message);
    // A refused hello (a name) or pairing (a room that is not there) leaves nothing to wait for.
    if (!matchOn && (link == LinkState::Connecting || link == LinkState::Waiting) && !pairingTaken)
        fail("The game server refused: " + message.message, refusalLine(message.message, request.code));
}

void OnlineSession::handle(const Redirect& message) {
    // Followed once, and only for the room this player asked to join; anything else could send the
    // client round in circles.
    if (matchOn || request.pairing != Pairing::Join || message.code != request.code || redirected)
        return fail("The game server sent the room " + message.code + " elsewhere twice or unasked",
                    engine::tr("The game server could not find the room"));
    redirected = true;
    note("room " + message.code + " is at " + message.url);
    // Stored in the request so that later reconnections also go to the new address. The id, secret
    // and token carry over to the next hello.
    request.url = message.url;
    socket->close();
    socket.reset();
    connect();
}

// Takes two texts: the English reason for the log and the report, and the line shown to the
// player. The Failed state is final for pump(), which neither retries nor reads again.
void OnlineSession::fail(const std::string& why, std::string line) {
    link = LinkState::Failed;
    lastProblem = why;
    playerProblem = std::move(line);
    engine::logError("Online: " + why);
    note("gave up: " + why);
    matchOn = false;
    if (socket) {
        socket->close();
        socket.reset();
    }
}

float OnlineSession::turnSecondsLeft() const {
    if (!currentTurn)
        return 0;
    // A turn given with 20 seconds has 15 left after 5; after 25 it shows 0, not -5.
    return std::max(0.0f, currentTurn->seconds - static_cast<float>(now() - turnGivenAt));
}

bool OnlineSession::awaitingServer() const {
    return link == LinkState::Connecting || link == LinkState::Waiting || link == LinkState::Reconnecting;
}

// Checks that a match is on, not whose turn it is; that is up to the caller.
void OnlineSession::launch(std::string_view weapon, float angle, float power) {
    if (!matchOn)
        return;
    send(launchMessage(weapon, angle, power));
}

void OnlineSession::rematch() {
    // An opponent who leaves after the end moves the state to OpponentLeft, so no rematch is asked
    // for then. The state stays Ended until the server starts the new match.
    if (link != LinkState::Ended || !socket)
        return;
    note("asked for a rematch");
    send(rematchMessage());
}

void OnlineSession::leave() {
    if (leaving)
        return;
    // Set before closing, so that the Closed event that follows is not taken for a drop and
    // retried.
    leaving = true;
    note("left");
    if (socket) {
        send(leaveMessage());
        socket->close();
    }
    matchOn = false;
    // A failed session stays Failed, so its reason keeps matching its state.
    if (link != LinkState::Ended && link != LinkState::Failed)
        link = LinkState::Ended;
}

void OnlineSession::note(const std::string& what) {
    lines.push_back({now() - began, what});
    engine::log("Online: " + what);
}

// Without a socket the message is dropped, not kept for the next connection.
void OnlineSession::send(const std::string& message) {
    if (socket)
        socket->send(message);
}

} // namespace online
