/*
 * Plays a scripted server's messages into an online session and reads back the texts the duel
 * scene draws for its clock, names and link. The runtime reaches the session through a pointer in
 * OnlineLink, so messages and that pointer are set before the scene loads, and frames run before
 * texts are checked.
 */
#include "GameFixture.h"
#include "game/online/OnlineLink.h"
#include "game/online/OnlineSession.h"
#include "platform/ScriptedSocket.h"

namespace {

using online::OnlineSession;

const std::string welcome = R"({"type":"welcome","playerId":"ffeeddccbbaa99887766554433221100",)"
                            R"("token":"00112233445566778899aabbccddeeff"})";
const std::string matchStart =
    R"({"type":"matchStart","matchId":"m1","seed":77,"side":1,"names":["Ana","Bo"],)"
    R"("health":[100,100],"turnSeconds":30})";

// The duel scene with an online session whose server the test plays, on a wall clock the test moves.
class OnlineHudTest : public GameTest {
protected:
    OnlineHudTest()
        : session(sockets, settings, {"ws://127.0.0.1:8765/play", online::Pairing::Quick, "", "Bo"},
                  [this] { return wallSeconds; }) {
        runtime.state<online::OnlineLink>().session = &session;
        sockets.newest().opened();
    }
    // The session member is destroyed before the base fixture's runtime, so the runtime's pointer
    // to it is cleared first.
    ~OnlineHudTest() override { runtime.state<online::OnlineLink>().session = nullptr; }

    void serverSays(std::initializer_list<std::string> messages) {
        for (const std::string& message : messages)
            sockets.newest().receive(message);
        session.pump();
    }

    std::string textOf(const std::string& object) const {
        // The first match wins, so this cannot tell apart the two objects called Name; the test
        // looks for their pairs instead.
        for (const auto& [name, text] : drawers->ui.visibleTexts())
            if (name == object)
                return text;
        return "(not shown)";
    }

    // The socket connector and the clock value stand above the session because its constructor
    // already asks for a socket.
    platform::ScriptedSocketConnector sockets;
    double wallSeconds = 0;
    OnlineSession session;
};

TEST_F(OnlineHudTest, ShowsBothNamesWhoseTurnItIsWithTheClockAndTheConnection) {
    serverSays({welcome, matchStart, R"({"type":"turn","side":0,"round":1,"wind":1,"seconds":30})"});
    runtime.loadSceneNow("Game");
    run(2);
    EXPECT_EQ(textOf("Clock"), "Ana's turn 0:30");
    EXPECT_EQ(textOf("Link"), "Connected");
    const auto texts = drawers->ui.visibleTexts();
    EXPECT_THAT(texts, testing::Contains(std::pair<std::string, std::string>{"Name", "Ana"}));
    EXPECT_THAT(texts, testing::Contains(std::pair<std::string, std::string>{"Name", "Bo (you)"}));

    // The clock counts down on the wall's time, whatever the game's frames do.
    wallSeconds += 21.5;
    run(1);
    // 30 - 21.5 leaves 8.5 seconds, shown as 0:09.
    EXPECT_EQ(textOf("Clock"), "Ana's turn 0:09");
    serverSays({R"({"type":"opponent","state":"dropped"})"});
    run(1);
    EXPECT_EQ(textOf("Link"), "Opponent dropped");
    // The match start gave this player side 1, so a turn of side 1 reads as the player's own.
    serverSays({R"({"type":"turn","side":1,"round":2,"wind":0,"seconds":30})"});
    run(1);
    EXPECT_EQ(textOf("Clock"), "Your turn 0:30");
}

TEST_F(OnlineHudTest, ADuelThatIsNotOnlineShowsNoneOfIt) {
    runtime.state<online::OnlineLink>().session = nullptr;
    runtime.loadSceneNow("Game");
    run(2);
    EXPECT_EQ(textOf("Clock"), "(not shown)");
    EXPECT_EQ(textOf("Link"), "(not shown)");
}

} // namespace
