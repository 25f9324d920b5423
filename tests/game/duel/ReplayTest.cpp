#include "BotThenPointer.h"
#include "DuelFixture.h"
#include "engine/replay/Recording.h"
#include "engine/replay/Replays.h"
#include "game/match/MatchReplays.h"
#include "game/match/MatchState.h"
#include "game/match/PauseManager.h"

namespace {

struct ReplayCase {
    const char* scene;
    int mode;
    std::uint64_t seed;
};

// What the player sees at the end of a match, and what decided it.
struct Ending {
    std::string sentence, prizeLine;
    int shots = 0, birds = 0, playerHealth = 0, enemyHealth = 0;
    engine::Vec3 player{0}, enemy{0};
    float seconds = 0;

    bool operator==(const Ending&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ending& e) {
    return out << "\"" << e.sentence << "\", \"" << e.prizeLine << "\", shots " << e.shots << ", birds "
               << e.birds << ", health " << e.playerHealth << "/" << e.enemyHealth << ", player x "
               << e.player.x << ", enemy x " << e.enemy.x << ", at " << e.seconds << " s";
}

} // namespace

class Replaying : public DuelTest {
protected:
    // What decided the match so far.
    Ending standing() {
        return {"",
                "",
                match::state(runtime).playerArrowShot,
                match::state(runtime).birdsHit,
                player().playerCurrentHealth,
                enemy().enemyCurrentHealth,
                object("Player").transform().position(),
                object("Enemy").transform().position(),
                runtime.clock().timeSinceLevelLoad()};
    }
    // And what the result panel says of it.
    Ending ending() {
        Ending now = standing();
        now.sentence = textOf("Canvas/ResultPanel/Card/Title/Sentence");
        now.prizeLine = textOf("Canvas/ResultPanel/Card/Prize/PrizeLine");
        return now;
    }
};

class WatchAgain : public Replaying, public testing::WithParamInterface<ReplayCase> {};

// The bot plays a whole match; the result panel's "Watch again" plays it once more from its start, with
// the player's hand taken off, to the same shots, hits, health, positions and prize, and pays nothing.
TEST_P(WatchAgain, PlaysTheBotsMatchAgainToTheSameEndAndPaysNothing) {
    const ReplayCase match = GetParam();
    match::recordMatches(runtime, settings.storePath().parent_path() / "replays", LONGDRAW_ASSETS);
    settings.setInt("PlayerCoins", 40);
    settings.setInt("GAMEMODE", match.mode);
    Bot bot{runtime, match.seed};
    BotThenPointer hands{bot, pointer};
    runtime.setInputSource(&hands);
    runtime.loadSceneNow(match.scene);
    ASSERT_TRUE(runUntil([this] { return object("Canvas/ResultPanel").activeSelf(); }, 60 * 900));
    run(90);
    const Ending first = ending();
    const int coins = settings.getInt("PlayerCoins");
    ASSERT_GT(coins, 40) << "the match paid nothing";

    hands.botPlays = false;
    click("Canvas/ResultPanel/Card/WatchAgainButton");
    ASSERT_TRUE(runUntil([this] { return runtime.replays().playing(); }, 60));
    run(1);
    EXPECT_FALSE(object("Canvas/ResultPanel").activeSelf()) << "the match did not start again";
    // The viewer's hand changes nothing.
    pointer.press(runtime.clock().frameCount() + 5, {640, 360}).release(runtime.clock().frameCount() + 40);
    ASSERT_TRUE(runUntil([this] { return runtime.replays().framesLeft() == 0; }, 60 * 900));
    EXPECT_EQ(ending(), first);
    EXPECT_EQ(runtime.settings().getInt("PlayerCoins"), coins) << "the replay's own store was paid once";
    EXPECT_FALSE(runtime.replays().divergence()) << *runtime.replays().divergence();

    run(1);
    EXPECT_FALSE(runtime.replays().playing());
    EXPECT_EQ(&runtime.settings(), &settings);
    EXPECT_EQ(settings.getInt("PlayerCoins"), coins) << "the replay paid the player";
    EXPECT_EQ(runtime.replays().keptFiles().size(), 1u) << "the replay was recorded as a match";
}

INSTANTIATE_TEST_SUITE_P(DuelAndHunt, WatchAgain,
                         testing::Values(ReplayCase{"Game", 1, 11}, ReplayCase{"BirdHunt", 2, 5}),
                         [](const auto& shown) { return std::string{shown.param.scene}; });

// A duel aimed and thrown with keys and a stick only (the number keys picking the kind) plays back to the
// same throws, turns and health: the keys are part of the recording as the pointer is.
TEST_F(Replaying, AReplayOfADuelPlayedByKeysThrowsAsTheKeysDid) {
    match::recordMatches(runtime, settings.storePath().parent_path() / "replays", LONGDRAW_ASSETS);
    startDuel();
    const auto nextTurnOfThePlayer = [this] {
        ASSERT_TRUE(
            runUntil([&] { return match::state(runtime).enemysTurn || match::state(runtime).gameIsFinished; },
                     60 * 30));
        ASSERT_TRUE(runUntil(
            [&] {
                return match::state(runtime).gameIsFinished ||
                       (match::state(runtime).playersTurn && !match::state(runtime).isArrowInScene);
            },
            60 * 30));
        run(80);
    };
    std::uint64_t f = runtime.clock().frameCount() + 1;
    pointer.holdKey(f, f + 30, engine::Key::Right)
        .holdKey(f + 31, f + 45, engine::Key::Up)
        .pressNumberKey(f + 46, 2)
        .pressKey(f + 50, engine::Key::Submit);
    run(52);
    ASSERT_EQ(match::state(runtime).playerArrowShot, 1) << "the keys threw nothing";
    EXPECT_EQ(player().arrow, &runtime.prefab("Grenade"));
    nextTurnOfThePlayer();
    ASSERT_FALSE(match::state(runtime).gameIsFinished);
    f = runtime.clock().frameCount() + 1;
    pointer.tilt(f, f + 40, {0.5f, -0.3f}).pressKey(f + 45, engine::Key::Submit);
    run(47);
    ASSERT_EQ(match::state(runtime).playerArrowShot, 2);
    nextTurnOfThePlayer();
    const Ending first = standing();
    const std::optional<engine::Recording> recorded = runtime.replays().latest();
    ASSERT_TRUE(recorded);
    EXPECT_GE(recorded->checkpoints.size(), 4u) << "the turns were not marked";

    runtime.replays().watch(*recorded);
    runtime.loadSceneNow("Game");
    ASSERT_TRUE(runUntil([this] { return runtime.replays().framesLeft() == 0; }, 60 * 120));
    const Ending again = standing();
    EXPECT_EQ(again, first);
    EXPECT_EQ(player().arrow, &runtime.prefab("Grenade"));
    EXPECT_FALSE(runtime.replays().divergence()) << *runtime.replays().divergence();
}

struct ViewerCase {
    const char* what;
    // Scripts the viewer's hands over the bar from `frame` on.
    void (*viewer)(engine::ScriptedInput& hands, std::uint64_t frame, engine::Vec2 skip, engine::Vec2 twice);
    int speed;
    bool skipping;
};

// While a duel plays back, the viewer's Escape (a controller's B), taps on the bar and number keys reach the
// replay's bar only, and a window losing its focus reaches nothing: the replayed match is never paused and
// plays on as recorded.
TEST_F(Replaying, TheViewersHandsAndTheWindowsFocusReachOnlyTheReplaysBar) {
    match::recordMatches(runtime, settings.storePath().parent_path() / "replays", LONGDRAW_ASSETS);
    startDuel();
    run(300);
    const std::optional<engine::Recording> recorded = runtime.replays().latest();
    ASSERT_TRUE(recorded);
    const ViewerCase cases[] = {
        {"Escape", [](auto& hands, auto f, auto, auto) { hands.pressEscape(f); }, 1, true},
        {"a tap on Skip", [](auto& hands, auto f, auto skip, auto) { hands.press(f, skip).release(f + 1); },
         1, true},
        {"a tap on 2x", [](auto& hands, auto f, auto, auto twice) { hands.press(f, twice).release(f + 1); },
         2, false},
        {"the key 4", [](auto& hands, auto f, auto, auto) { hands.pressNumberKey(f, 4); }, 4, false},
        {"the key 4, then 1",
         [](auto& hands, auto f, auto, auto) { hands.pressNumberKey(f, 4).pressNumberKey(f + 2, 1); }, 1,
         false},
    };
    for (const ViewerCase& c : cases) {
        runtime.replays().watch(*recorded);
        runtime.loadSceneNow("Game");
        run(2);
        const auto skip = drawers->ui.centreOf("ReplayBar/Panel/Skip");
        const auto twice = drawers->ui.centreOf("ReplayBar/Panel/Speed2");
        ASSERT_TRUE(skip && twice) << c.what << ": the bar is not on screen";
        runtime.applicationFocus(false);
        c.viewer(pointer, runtime.clock().frameCount() + 1, *skip, *twice);
        run(4);
        runtime.applicationFocus(true);
        EXPECT_EQ(runtime.replays().speed(), c.speed) << c.what;
        EXPECT_EQ(runtime.replays().skipping(), c.skipping) << c.what;
        EXPECT_FALSE(match::state(runtime).isGamePaused) << c.what << " paused the replayed match";
        ASSERT_TRUE(runUntil([this] { return runtime.replays().framesLeft() == 0; }, 60 * 30));
        EXPECT_FALSE(runtime.replays().divergence()) << c.what << ": " << *runtime.replays().divergence();
        run(1);
        EXPECT_EQ(runtime.find("ReplayBar"), nullptr) << c.what << ": the bar outlived the replay";
    }
}
