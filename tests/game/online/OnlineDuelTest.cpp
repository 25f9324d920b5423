/*
 * Runs an online duel in the real scene with the test itself as the server: messages go into a
 * scripted socket, the session reads them, and the game's frames act them out. The fixture brings
 * each test to a started match before its body begins. From there a test says what the server
 * decided, runs frames until the game has caught up, and reads back either the match state or the
 * messages this device sent. Both steps are needed, since handing over messages runs no frames of
 * its own.
 */
#include "Bot.h"
#include "GameFixture.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/match/MatchState.h"
#include "game/online/OnlineLink.h"
#include "game/online/OnlineSession.h"
#include "game/shooters/EnemyController.h"
#include "game/shooters/PlayerController.h"
#include "platform/ScriptedSocket.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

const std::string welcome = R"({"type":"welcome","playerId":"ffeeddccbbaa99887766554433221100",)"
                            R"("token":"00112233445566778899aabbccddeeff"})";

// A duel this device plays as the right side ("Bo") against "Ana", with the test as the server.
class OnlineDuelTest : public GameTest {
protected:
    OnlineDuelTest()
        : session(sockets, settings, {"ws://127.0.0.1:8765/play", online::Pairing::Quick, "", "Bo"}) {
        // The link must hold the session before the duel is started, and the socket must be open
        // before the server's first messages arrive.
        runtime.state<online::OnlineLink>().session = &session;
        sockets.newest().opened();
        serverSays({welcome, json{{"type", "matchStart"},
                                  {"matchId", "m1"},
                                  {"seed", 5},
                                  {"side", 1},
                                  {"names", {"Ana", "Bo"}},
                                  {"health", {100, 100}},
                                  {"turnSeconds", 30}}
                                 .dump()});
        EXPECT_TRUE(session.takeNewMatch());
        online::startOnlineDuel(runtime);
        // Waits out the duel's opening, so that the tests begin in play. A fatal failure inside a
        // fixture's constructor keeps googletest from running the test's body.
        runUntil([this] { return match::state(runtime).gameIsStarted; }, 15);
    }
    // The session is a member of this class and goes before the base class and its runtime do, so
    // the runtime must not be left pointing at it.
    ~OnlineDuelTest() override { runtime.state<online::OnlineLink>().session = nullptr; }

    // All the messages are handed to the socket before the one pump, so a shot and the turn after
    // it can reach the session together, with no frame between them.
    void serverSays(std::initializer_list<std::string> messages) {
        for (const std::string& message : messages)
            sockets.newest().receive(message);
        session.pump();
    }

    static std::string turn(int side, int round, float wind) {
        return json{{"type", "turn"}, {"side", side}, {"round", round}, {"wind", wind}, {"seconds", 30}}
            .dump();
    }

    // The server's shot for `side`, with the health and positions it ends with.
    static std::string shot(int side, std::array<int, 2> health, std::array<engine::Vec2, 2> at) {
        // The weapon, wind and damage are the same in every shot, whatever health is passed in. A
        // test therefore states the health it wants: the knockout below goes from 100 to 0 with a
        // damage of 40.
        return json{{"type", "shot"},
                    {"side", side},
                    {"weapon", "axe"},
                    {"angle", 45},
                    {"power", 60},
                    {"wind", -2},
                    {"outcome", {{"zone", "body"}, {"damage", 40}, {"landing", {0, 0}}}},
                    {"health", health},
                    {"positions", {{at[0].x, at[0].y}, {at[1].x, at[1].y}}}}
            .dump();
    }

    // Frames of 1/60 s until `done` holds, at most `seconds` of them.
    template <class Done> void runUntil(Done done, double seconds) {
        // The condition is tested before each frame, so one that already holds runs none; 5
        // seconds allow at most 300 frames.
        for (int frame = 0; frame < seconds * 60 && !done(); ++frame)
            run(1);
        // The condition is evaluated once more here, so it must have no side effects. A failure
        // returns from this helper only, and the calling test goes on.
        ASSERT_TRUE(done()) << "not within " << seconds << " s";
    }

    PlayerController& figure(const char* tag) {
        return *runtime.findWithTag(tag)->getComponent<PlayerController>();
    }
    // The right figure's health is read from its EnemyController, though it has a PlayerController
    // as well; the left one's is in playerCurrentHealth.
    int rightHealth() {
        return runtime.findWithTag("enemy")->getComponent<EnemyController>()->enemyCurrentHealth;
    }

    // Searches everything sent on the newest socket since it was made, in order, so counts add up
    // over a test and don't start again with each turn.
    std::vector<json> sent(const std::string& type) const {
        std::vector<json> found;
        for (const std::string& message : sockets.sockets.back()->sent)
            if (const json read = json::parse(message); read.at("type") == type)
                found.push_back(read);
        return found;
    }

    // Declared before the session, which is constructed from it and must be destroyed first.
    platform::ScriptedSocketConnector sockets;
    online::OnlineSession session;
};

TEST_F(OnlineDuelTest, TheServersShotsAreThrownTheirStateTakenAndTheOwnReleaseGoesToTheServer) {
    PlayerController& left = figure("Player");
    PlayerController& right = figure("enemy");
    // This device plays side 1, so the left figure is the remote one.
    EXPECT_TRUE(left.remote);
    EXPECT_FALSE(right.remote);
    EXPECT_TRUE(match::state(runtime).refereed);
    serverSays({turn(0, 1, 2)});
    run(1);
    EXPECT_FLOAT_EQ(match::state(runtime).fakeWindPower, 2);
    // The other side's turn: nothing here to do but wait for the server.
    runUntil([this] { return !runtime.state<online::OnlineLink>().busyHere; }, 5);
    EXPECT_FALSE(right.mayAim());

    // Wherever this side's physics puts the axe, the server's health and positions hold once it is down.
    const engine::Vec2 leftAt{left.transform().position()};
    const engine::Vec2 rightAt{right.transform().position()};
    const std::uint64_t landedBefore = match::state(runtime).lastShot.count;
    // The left figure is put 1.5 units from where it stands, a place the game would not arrive at
    // by leaving it alone. The next turn comes in the same batch, while the axe has yet to fly.
    serverSays({shot(0, {100, 60}, {leftAt + engine::Vec2{1.5f, 0}, rightAt}), turn(1, 2, -3)});
    run(1);
    EXPECT_TRUE(match::state(runtime).isArrowInScene);
    EXPECT_TRUE(runtime.state<online::OnlineLink>().busyHere);
    runUntil([&] { return match::state(runtime).lastShot.count > landedBefore; }, 20);
    // One more frame after the landing is counted lets the server's state be applied before it is
    // checked.
    run(1);
    EXPECT_EQ(rightHealth(), 60);
    EXPECT_EQ(left.playerCurrentHealth, 100);
    EXPECT_FLOAT_EQ(left.transform().position().x, leftAt.x + 1.5f);

    // This side's turn: the release is sent, once, and nothing is thrown until the server's shot comes.
    runUntil([&] { return right.mayAim(); }, 10);
    EXPECT_FLOAT_EQ(match::state(runtime).fakeWindPower, -3);
    // Equal parts across and up make the 45 degrees expected in the launch message.
    right.aimAlong({2.5f, 2.5f});
    right.letGo();
    run(1);
    ASSERT_EQ(sent("launch").size(), 1u);
    const json launch = sent("launch").front();
    EXPECT_EQ(launch.at("weapon"), "arrow");
    EXPECT_NEAR(launch.at("angle").get<double>(), 45, 0.01);
    EXPECT_FALSE(match::state(runtime).isArrowInScene);
    EXPECT_FALSE(right.mayAim());
    // Letting go again while the server's answer is pending must not send a second launch.
    right.letGo();
    EXPECT_EQ(sent("launch").size(), 1u);

    // The last shot, then the end: the result in this player's words.
    serverSays({shot(1, {0, 60}, {leftAt + engine::Vec2{1.5f, 0}, rightAt}),
                R"({"type":"matchEnd","winner":1,"reason":"knockout","ratings":[990,1010]})"});
    runUntil([&] { return match::state(runtime).gameIsFinished; }, 20);
    run(120);
    const auto* sentence =
        runtime.find("Canvas/ResultPanel/Card/Title/Sentence")->getComponent<engine::ui::Text>();
    // The winner is side 1, which is this device's own.
    EXPECT_EQ(sentence->text, "You won!");
    EXPECT_FALSE(runtime.find("Canvas/ResultPanel/Card/RetryButton")->activeSelf());
}

TEST_F(OnlineDuelTest, ATimeoutPassesTheTurnAndAForfeitEndsTheMatchForTheSideThatStayed) {
    // The timeout stands where a shot would, so the turn goes to the right side with nothing
    // thrown.
    serverSays({turn(0, 1, 0), R"({"type":"timeout","side":0})", turn(1, 2, 0)});
    runUntil([&] { return figure("enemy").mayAim(); }, 10);
    serverSays({R"({"type":"opponent","state":"left"})",
                R"({"type":"matchEnd","winner":1,"reason":"forfeit","ratings":[990,1010]})"});
    runUntil([&] { return match::state(runtime).gameIsFinished; }, 10);
    // The flags go by figure, not by who holds the device: isPlayerDead is the left figure, marked
    // as the loser though no shot was played.
    EXPECT_TRUE(match::state(runtime).isPlayerDead);
    EXPECT_FALSE(match::state(runtime).isEnemyDead);
}

TEST_F(OnlineDuelTest, TheResultOffersARematchInPlaceOfRetryAndTheMenuLeavesTheRoom) {
    serverSays({R"({"type":"matchEnd","winner":0,"reason":"forfeit","ratings":[1010,990]})"});
    runUntil([&] { return match::state(runtime).gameIsFinished; }, 10);
    // Two seconds of frames for the result panel to come in before its buttons are read and
    // clicked.
    run(120);
    EXPECT_FALSE(runtime.find("Canvas/ResultPanel/Card/RetryButton")->activeSelf());
    EXPECT_FALSE(runtime.find("Canvas/ResultPanel/Card/WatchAgainButton")->activeSelf());
    click("Canvas/ResultPanel/Card/RematchButton");
    EXPECT_EQ(sent("rematch").size(), 1u);
    click("Canvas/ResultPanel/Card/MenuButton");
    EXPECT_EQ(sent("leave").size(), 1u);
}

TEST_F(OnlineDuelTest, TheBotAimsItsOwnSideOnlyOnceTheViewHasComeToItsFigure) {
    Bot bot{runtime, 7};
    runtime.setInputSource(&bot);
    serverSays({turn(0, 1, 0)});
    // A full second in which the bot could wrongly act on the left side's turn.
    run(60);
    EXPECT_TRUE(sent("launch").empty()) << "the bot aimed the other side's figure";
    // The shots below report the figures where they already stand, so taking the server's
    // positions doesn't move them.
    const std::array<engine::Vec2, 2> at{engine::Vec2{figure("Player").transform().position()},
                                         engine::Vec2{figure("enemy").transform().position()}};
    serverSays({shot(0, {100, 60}, at), turn(1, 2, 0)});
    runUntil([this] { return sent("launch").size() == 1; }, 30);
    // The other side answers at once: its shot flies before this side's glide to it has come.
    serverSays({shot(1, {80, 60}, at), turn(0, 3, 0), shot(0, {80, 20}, at), turn(1, 4, 0)});
    // The count includes the launch of round 2, so the second one is the bot's answer to round 4.
    runUntil([this] { return sent("launch").size() == 2; }, 30);
    // The bot's own aim (38 to 55 degrees), not a drag read through a camera still gliding to the figure.
    for (const json& launch : sent("launch")) {
        EXPECT_GE(launch.at("angle").get<double>(), 38) << launch;
        EXPECT_LE(launch.at("angle").get<double>(), 55) << launch;
    }
}

} // namespace
