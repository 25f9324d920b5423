/*
 * Runs an online session from its hello to the end of a match, against a scripted server and a
 * clock that the tests move by hand. Server text is put into the newest socket, pump() makes the
 * session act on it, and the tests then look at its state, its events, the messages it sent and
 * the stored settings. A reconnect or a redirect opens a further socket, so the helpers work on
 * the newest one while the connector keeps the earlier ones for counting.
 */
#include "game/online/OnlineSession.h"

#include "TestFolder.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "platform/ScriptedSocket.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace online;

// These strings stay above the welcome that is joined from them, because globals in one file are
// initialised from top to bottom.
const std::string token = "00112233445566778899aabbccddeeff";
const std::string givenId = "ffeeddccbbaa99887766554433221100";
const std::string givenSecret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
// The welcome of a new player, its secret given once.
const std::string welcome = R"({"type":"welcome","playerId":")" + givenId + R"(","token":")" + token +
                            R"(","secret":")" + givenSecret + R"("})";
const std::string matchStart =
    R"({"type":"matchStart","matchId":"m1","seed":77,"side":1,"names":["Ana","Bo"],)"
    R"("health":[100,100],"turnSeconds":30})";
// Differs from the match start above only in the first health, 40 in place of 100, which lets a
// test see that the newer state got through.
const std::string resumed = R"({"type":"matchStart","matchId":"m1","seed":77,"side":1,"names":["Ana","Bo"],)"
                            R"("health":[40,100],"turnSeconds":30})";
const std::string turn = R"({"type":"turn","side":0,"round":1,"wind":2.5,"seconds":30})";
const std::string shot =
    R"({"type":"shot","side":0,"weapon":"arrow","angle":45,"power":70,"wind":2.5,)"
    R"("outcome":{"zone":"body","damage":30,"landing":[20,0]},"health":[100,70],"positions":[[-20,0],[20,0]]})";
const std::string matchEnd = R"({"type":"matchEnd","winner":0,"reason":"knockout","ratings":[1016,984]})";

class OnlineSessionTest : public testing::Test {
protected:
    OnlineSessionTest() : folder(testFolder()), settings(folder) {}

    // The new session is made before the old one is destroyed, and the connector keeps the sockets
    // of both. A reference returned by an earlier call is dangling after the next one.
    OnlineSession& start(Pairing pairing, const std::string& code = "") {
        session = std::make_unique<OnlineSession>(
            sockets, settings, SessionRequest{"ws://127.0.0.1:8765/play", pairing, code, "Bo"},
            [this] { return seconds; });
        return *session;
    }

    platform::ScriptedSocket& server() { return sockets.newest(); }

    // The server says each of `messages` (after opening the socket when it is new); the session reads them.
    void serverSays(std::initializer_list<std::string> messages) {
        // The session sends its hello once its socket opens, so a socket with nothing sent has not
        // been opened yet. An empty list therefore just opens a new socket and pumps.
        if (server().sent.empty() && !server().closed())
            server().opened();
        for (const std::string& message : messages)
            server().receive(message);
        session->pump();
    }

    // The types of what the session sent on the newest socket.
    std::vector<std::string> sentTypes() const {
        std::vector<std::string> types;
        for (const std::string& message : sockets.sockets.back()->sent)
            types.push_back(nlohmann::json::parse(message).at("type"));
        return types;
    }

    // Needs at least one message sent on the newest socket, since back() of an empty list is
    // undefined.
    nlohmann::json lastSent() const { return nlohmann::json::parse(sockets.sockets.back()->sent.back()); }

    // The clock jumps by the whole amount and the session is pumped once, however long the wait.
    void wait(double wallSeconds) {
        seconds += wallSeconds;
        session->pump();
    }

    // The folder comes before the settings opened on it, and the session after the settings and
    // sockets, so that it is destroyed before them.
    std::filesystem::path folder;
    engine::SettingsStore settings;
    platform::ScriptedSocketConnector sockets;
    std::unique_ptr<OnlineSession> session;
    // Starting at 100 shows up a deadline counted from zero: a turn of 30 seconds that begins now
    // must end at 130.
    double seconds = 100;
};

// Gives each event's place among the alternatives of the MatchEvent variant: 0 is a match start, 1
// a turn, 2 a shot and 4 a match end. Reordering the variant changes the numbers the tests expect.
std::vector<std::size_t> kinds(const std::vector<MatchEvent>& events) {
    std::vector<std::size_t> found;
    for (const MatchEvent& event : events)
        found.push_back(event.index());
    return found;
}

TEST_F(OnlineSessionTest, AQuickMatchSaysHelloIsPairedAndPlaysToItsEnd) {
    OnlineSession& s = start(Pairing::Quick);
    EXPECT_EQ(sockets.urls, std::vector<std::string>{"ws://127.0.0.1:8765/play"});
    EXPECT_EQ(s.state(), LinkState::Connecting);
    serverSays({});
    const nlohmann::json hello = lastSent();
    EXPECT_EQ(hello.at("type"), "hello");
    EXPECT_EQ(hello.at("name"), "Bo");
    EXPECT_FALSE(hello.contains("token"));
    serverSays({welcome, R"({"type":"waiting"})"});
    // The pairing request follows the welcome; until then the hello is the only message sent.
    EXPECT_EQ(sentTypes(), (std::vector<std::string>{"hello", "quick"}));
    EXPECT_EQ(s.state(), LinkState::Waiting);
    EXPECT_TRUE(s.awaitingServer());

    serverSays({matchStart, turn});
    ASSERT_TRUE(s.takeNewMatch());
    // Taking the new match clears it, so the game cannot start the same match twice.
    EXPECT_FALSE(s.takeNewMatch());
    EXPECT_EQ(s.match()->side, 1);
    EXPECT_EQ(s.match()->seed, 77u);
    EXPECT_EQ(s.state(), LinkState::Connected);
    EXPECT_EQ(linkLabel(s.state()), "Connected");
    wait(12);
    // 12 of the turn's 30 seconds have gone on the test's clock, with no further message from the
    // server.
    EXPECT_FLOAT_EQ(s.turnSecondsLeft(), 18);
    serverSays({shot, matchEnd});
    // The first match start is announced through takeNewMatch() and is absent here; the events
    // begin with the turn.
    EXPECT_EQ(kinds(s.takeEvents()), (std::vector<std::size_t>{1, 2, 4}));
    EXPECT_EQ(s.state(), LinkState::Ended);
    EXPECT_EQ(s.result()->winner, 0);
    EXPECT_EQ(s.result()->ratings[1], 984);
    // The server's id for this player is kept from now on.
    EXPECT_EQ(settings.getString(playerIdKey), givenId);
}

TEST_F(OnlineSessionTest, APrivateRoomKeepsItsCodeAndLinkAndAJoinSendsTheCode) {
    OnlineSession& made = start(Pairing::CreateRoom);
    serverSays({welcome, R"({"type":"waiting","code":"QWERTY","link":"?room=QWERTY"})"});
    EXPECT_EQ(sentTypes(), (std::vector<std::string>{"hello", "createRoom"}));
    EXPECT_EQ(made.roomCode(), "QWERTY");
    EXPECT_EQ(made.roomLink(), "?room=QWERTY");

    // This replaces the session that the earlier reference names, so that reference is not used
    // from here on.
    OnlineSession& joining = start(Pairing::Join, "QWERTY");
    serverSays({welcome, matchStart});
    EXPECT_EQ(lastSent(), (nlohmann::json{{"type", "join"}, {"code", "QWERTY"}}));
    // No waiting message came to name the room, so the code is the one the join was made with.
    EXPECT_EQ(joining.roomCode(), "QWERTY");
    EXPECT_EQ(joining.state(), LinkState::Connected);
}

TEST_F(OnlineSessionTest, AJoinTheServerRefusesEndsTheSessionWithTheServersWords) {
    OnlineSession& s = start(Pairing::Join, "NOSUCH");
    serverSays({welcome, R"({"type":"error","message":"There is no room NOSUCH"})"});
    EXPECT_EQ(s.state(), LinkState::Failed);
    EXPECT_NE(s.problem().find("There is no room NOSUCH"), std::string::npos) << s.problem();
    EXPECT_TRUE(server().closed());
    // Nothing more is tried.
    wait(60);
    // The 60 seconds are far past any retry delay, and still the first socket is the only one.
    EXPECT_EQ(sockets.sockets.size(), 1u);
}

TEST_F(OnlineSessionTest, AJoinSentToTheServerHoldingTheRoomJoinsThereOnce) {
    const std::string redirect = R"({"type":"redirect","url":"ws://10.0.0.2:9000/play","code":"QWERTY"})";
    OnlineSession& s = start(Pairing::Join, "QWERTY");
    serverSays({welcome, redirect});
    ASSERT_EQ(sockets.urls,
              (std::vector<std::string>{"ws://127.0.0.1:8765/play", "ws://10.0.0.2:9000/play"}));
    EXPECT_TRUE(sockets.sockets.front()->closed());
    // The second server gets a whole new exchange: a hello, its welcome, and then the join with
    // the same code.
    serverSays({welcome});
    EXPECT_EQ(lastSent(), (nlohmann::json{{"type", "join"}, {"code", "QWERTY"}}));
    EXPECT_EQ(s.state(), LinkState::Waiting);
    // A server sending it on again is a loop, not followed.
    serverSays({redirect});
    // One redirect is the limit, so the second ends the session and no third address is asked.
    EXPECT_EQ(s.state(), LinkState::Failed);
    EXPECT_EQ(sockets.urls.size(), 2u);
}

TEST_F(OnlineSessionTest, ADroppedSocketComesBackWithItsTokenToTheMatchAsItStands) {
    OnlineSession& s = start(Pairing::Quick);
    serverSays({welcome, matchStart, turn});
    EXPECT_TRUE(s.takeNewMatch());
    // Empties the queue, so that the events checked later are those that came after the reconnect.
    s.takeEvents();
    server().closedBy("the connection broke");
    s.pump();
    EXPECT_EQ(s.state(), LinkState::Reconnecting);
    EXPECT_EQ(linkLabel(s.state()), "Reconnecting...");
    // Pumps again without moving the clock: the first retry is due at once.
    wait(0);
    ASSERT_EQ(sockets.sockets.size(), 2u);
    serverSays({});
    EXPECT_EQ(lastSent().at("token"), token);
    EXPECT_EQ(lastSent().at("playerId"), givenId);
    serverSays({welcome, resumed, turn});
    // No new pairing asked, no new match: the same one, with its health as it stands.
    EXPECT_EQ(sentTypes(), std::vector<std::string>{"hello"});
    EXPECT_FALSE(s.takeNewMatch());
    const std::vector<MatchEvent> events = s.takeEvents();
    // Unlike a first match start, the one for a resumed match arrives as event 0, so the running
    // game can take over the health it carries.
    ASSERT_EQ(kinds(events), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(std::get<MatchStart>(events[0]).health[0], 40);
    EXPECT_EQ(s.state(), LinkState::Connected);
}

TEST_F(OnlineSessionTest, ReconnectingGivesUpOnceTheServerNoLongerKeepsTheSeat) {
    OnlineSession& s = start(Pairing::Quick);
    serverSays({welcome, matchStart});
    server().closedBy("the connection broke");
    s.pump();
    int tries = 0;
    // The limit of 100 tries ends the loop should the session never give up.
    while (s.state() == LinkState::Reconnecting && tries < 100) {
        wait(OnlineSession::longestRetrySeconds);
        // There is one socket from the start and one more for each try, so with no tries counted a
        // second socket means that a retry has just been made. A round in which no socket was
        // opened is not counted.
        if (sockets.sockets.size() > static_cast<std::size_t>(tries) + 1) {
            ++tries;
            server().closedBy("cannot reach 127.0.0.1:8765 (Connection refused)");
            s.pump();
        }
    }
    EXPECT_EQ(s.state(), LinkState::Failed);
    EXPECT_NE(s.problem().find("Lost the connection"), std::string::npos) << s.problem();
    // Tried again and again, waiting longer each time, within the seat's 30 s.
    EXPECT_GE(tries, 5);
    EXPECT_LE(tries, 12);
}

// What the player reads of a refusal that ends the session, be it of the hello (a name the server will not
// take, before any welcome) or of the pairing.
TEST_F(OnlineSessionTest, ARefusedNameOrRoomEndsTheSessionWithALineForThePlayer) {
    struct Case {
        Pairing pairing;
        std::string code;
        std::vector<std::string> said;
        std::string line;
    };
    // Left open on purpose: each case adds the server's words with the closing quote and brace.
    const std::string refused = R"({"type":"error","message":")";
    const Case cases[] = {
        {Pairing::Quick,
         "",
         {refused + R"(a name is 1 to 16 printable characters"})"},
         "A name is 1 to 16 letters"},
        {Pairing::Join,
         "NOSUCH",
         {welcome, refused + R"(there is no room NOSUCH"})"},
         "There is no room NOSUCH"},
        {Pairing::Join, "MYROOM", {welcome, refused + R"(this is your own room"})"}, "This is your own room"},
        {Pairing::Quick,
         "",
         {welcome, refused + R"(you are already waiting"})"},
         "The game server refused to pair you"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        OnlineSession& s = start(c.pairing, c.code);
        // The name is refused before any welcome, so the socket is opened here and the messages go
        // in exactly as the case lists them.
        if (server().sent.empty())
            server().opened();
        for (const std::string& message : c.said)
            server().receive(message);
        s.pump();
        EXPECT_EQ(s.state(), LinkState::Failed);
        // The line is not always the server's own words. A missing room only gains a capital
        // letter, while a player already waiting gets a general line about pairing.
        EXPECT_EQ(s.problemLine(), c.line);
        EXPECT_TRUE(server().closed());
    }
}

TEST_F(OnlineSessionTest, AServerThatCannotBeReachedIsNamedAndNotTriedAgain) {
    OnlineSession& s = start(Pairing::Quick);
    // The socket closes before it ever opened. With no match to return to, the session fails at
    // once, where a drop during a match would make it reconnect.
    server().closedBy("cannot reach 127.0.0.1:8765 (Connection refused)");
    s.pump();
    EXPECT_EQ(s.state(), LinkState::Failed);
    EXPECT_EQ(linkLabel(s.state()), "Offline");
    // problem() keeps the socket's own reason, while problemLine() below is the short text for the
    // player.
    EXPECT_NE(s.problem().find("Connection refused"), std::string::npos) << s.problem();
    EXPECT_EQ(s.problemLine(), "Cannot reach the game server");
    wait(60);
    EXPECT_EQ(sockets.sockets.size(), 1u);
}

TEST_F(OnlineSessionTest, AMalformedMessageIsLoggedAndTheMatchGoesOn) {
    OnlineSession& s = start(Pairing::Quick);
    engine::LogCapture log;
    // Three unreadable messages stand between the match start and the turn, so the turn's arrival
    // shows that reading went on after them.
    serverSays(
        {welcome, matchStart, "{\"type\":\"shot\",\"side\":0}", "\x01garbage", R"({"type":"hit"})", turn});
    EXPECT_TRUE(log.contains("the server sent a message the game cannot read (its shot has no \"weapon\")"))
        << log.text();
    // The control byte is written to the log as visible escape text, not as the raw byte.
    EXPECT_TRUE(log.contains("\\x01garbage")) << log.text();
    EXPECT_EQ(kinds(s.takeEvents()), std::vector<std::size_t>{1});
    EXPECT_EQ(s.state(), LinkState::Connected);
}

TEST_F(OnlineSessionTest, TheOpponentsConnectionIsShownAndAnOwnRefusalInAMatchChangesNothing) {
    OnlineSession& s = start(Pairing::Quick);
    serverSays({welcome, matchStart, R"({"type":"opponent","state":"dropped"})"});
    EXPECT_EQ(linkLabel(s.state()), "Opponent dropped");
    // During pairing an error ends the session; within a match it only sets the problem text, and
    // the state stays as it was.
    serverSays({R"({"type":"error","message":"Not your turn"})"});
    EXPECT_EQ(s.state(), LinkState::OpponentDropped);
    EXPECT_EQ(s.problem(), "Not your turn");
    serverSays({R"({"type":"opponent","state":"back"})"});
    EXPECT_EQ(s.state(), LinkState::Connected);
}

TEST_F(OnlineSessionTest, ThePlayersIdAndSecretFromTheServerAreKeptAndSentTogether) {
    start(Pairing::Quick);
    serverSays({});
    EXPECT_FALSE(lastSent().contains("playerId")) << "a new device asks the server for its id";
    EXPECT_FALSE(lastSent().contains("secret"));
    serverSays({welcome});

    // The settings as the next run of the game reads them from its file.
    engine::SettingsStore again{folder};
    // A second store on the same folder finds the id only if the session's store had written it to
    // disk when the welcome came.
    EXPECT_EQ(again.getString(playerIdKey), givenId);
    EXPECT_EQ(again.getString(playerSecretKey), givenSecret);
    session = std::make_unique<OnlineSession>(
        sockets, again, SessionRequest{"ws://127.0.0.1:8765/play", Pairing::Quick, "", "Bo"},
        [this] { return seconds; });
    serverSays({});
    EXPECT_EQ(lastSent().at("playerId"), givenId);
    EXPECT_EQ(lastSent().at("secret"), givenSecret);
    // The welcome of a known player carries no secret, and the one kept stays.
    serverSays({R"({"type":"welcome","playerId":")" + givenId + R"(","token":")" + token + R"("})"});
    EXPECT_EQ(again.getString(playerSecretKey), givenSecret);
    // The secret has just gone out in a hello, and no line of the link's history may repeat it.
    for (const LinkHistoryEntry& line : session->history())
        EXPECT_EQ(line.what.find(givenSecret), std::string::npos) << line.what;
}

TEST_F(OnlineSessionTest, AnIdKeptWithoutItsSecretIsNotSent) {
    // Only the id is stored, before the session starts, so the hello has half of the pair and must
    // leave it out.
    settings.setString(playerIdKey, givenId);
    start(Pairing::Quick);
    serverSays({});
    EXPECT_FALSE(lastSent().contains("playerId"));
}

TEST_F(OnlineSessionTest, LeavingAMatchTellsTheServerAndDoesNotReconnect) {
    OnlineSession& s = start(Pairing::Quick);
    serverSays({welcome, matchStart});
    s.leave();
    // The leave message has to go out before the socket closes, or the server would see a mere
    // drop.
    EXPECT_EQ(sentTypes().back(), "leave");
    EXPECT_TRUE(server().closed());
    // After a drop the first retry is due immediately, so five seconds would be enough to reveal
    // one.
    wait(5);
    EXPECT_EQ(sockets.sockets.size(), 1u);
}

} // namespace
