#include "Bot.h"
#include "DuelFixture.h"
#include "engine/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/MatchState.h"

#include <algorithm>
#include <optional>
#include <string>

TEST_F(DuelTest, AShotThatLandsGivesTheEnemyItsTurnAndTheEnemysShotGivesItBack) {
    engine::LogCapture log;
    startDuel();
    EXPECT_EQ(match::state(runtime).round, 1);
    EXPECT_TRUE(object("Canvas/Hud/DistancePanel").activeSelf());

    pullAndRelease({-2.5f, -2.5f});
    ASSERT_NE(runtime.find("PlayerProjectile"), nullptr);
    EXPECT_TRUE(match::state(runtime).isArrowInScene);
    EXPECT_EQ(match::state(runtime).playerArrowShot, 1);
    EXPECT_EQ(camera().targetToFollow, runtime.find("PlayerProjectile"));

    ASSERT_TRUE(runUntil([&] { return match::state(runtime).enemysTurn; }, 900)) << "the shot never landed";
    EXPECT_EQ(match::state(runtime).round, 2);
    EXPECT_FALSE(object("Canvas/Hud/DistancePanel").activeSelf());
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).playersTurn; }, 1200)) << "the enemy never shot";
    EXPECT_TRUE(log.contains("Enemy Fired!"));
    EXPECT_TRUE(log.contains("whosTurn: Enemy"));
    EXPECT_EQ(match::state(runtime).round, 3);
    EXPECT_NE(runtime.find("EnemyProjectile"), nullptr);
}

struct PrizeCase {
    int res;
    int shots;
    double seconds;
    int coins;
};

class PrizeTest : public DuelTest, public testing::WithParamInterface<PrizeCase> {};

// Quarter-second frames keep the clock exact, so each band edge is met to the last digit.
TEST_P(PrizeTest, TheResultPanelPaysByShotsAndSecondsAndTheCoinsAreKept) {
    const PrizeCase prize = GetParam();
    settings.setInt("PlayerCoins", 40);
    loadDuel();
    constexpr double frame = 0.25;
    run(static_cast<int>((prize.seconds - 1 - frame) / frame), frame);
    match::state(runtime).playerArrowShot = prize.shots;
    (prize.res == 1 ? match::state(runtime).isEnemyDead : match::state(runtime).isPlayerDead) = true;
    run(1 + static_cast<int>(1 / frame), frame);

    EXPECT_DOUBLE_EQ(runtime.clock().timeSinceLevelLoad(), prize.seconds);
    EXPECT_TRUE(object("Canvas/ResultPanel").activeSelf());
    EXPECT_EQ(textOf("Canvas/ResultPanel/Card/Title/Sentence"),
              prize.res == 1 ? "You have Won the game!" : "You have Lost :(");
    EXPECT_EQ(textOf("Canvas/ResultPanel/Card/Prize/PrizeLine"),
              "Prize Coins: " + std::to_string(prize.coins));
    EXPECT_EQ(settings.getInt("PlayerCoins"), 40 + prize.coins);
}

INSTANTIATE_TEST_SUITE_P(BandEdges, PrizeTest,
                         testing::Values(PrizeCase{1, 3, 25, 600}, PrizeCase{0, 8, 70, 75},
                                         PrizeCase{1, 3, 30, 600}, PrizeCase{1, 4, 30.25, 375},
                                         PrizeCase{0, 0, 59.75, 250}, PrizeCase{0, 6, 60, 125},
                                         PrizeCase{1, 7, 89.75, 275}, PrizeCase{1, 10, 90, 225},
                                         PrizeCase{1, 11, 120, 200}));

TEST_F(DuelTest, BothSidesDeadAtOneCheckIsAWinPaidOnce) {
    startDuel();
    match::state(runtime).isEnemyDead = true;
    match::state(runtime).isPlayerDead = true;
    run(90);
    EXPECT_EQ(textOf("Canvas/ResultPanel/Card/Title/Sentence"), "You have Won the game!");
    const int paid = settings.getInt("PlayerCoins");
    EXPECT_GT(paid, 200);
    run(120);
    EXPECT_EQ(settings.getInt("PlayerCoins"), paid) << "the match was paid twice";
}

// A second click during the press animation would grow the button again from its grown size.
TEST_F(DuelTest, AResultButtonTakesOneClickAtATimeAndRetryStartsAfresh) {
    loadDuel();
    match::state(runtime).isEnemyDead = true;
    run(30);
    ASSERT_FALSE(object("Canvas/ResultPanel").activeSelf()) << "the panel waits a second";
    run(60);
    ASSERT_TRUE(object("Canvas/ResultPanel").activeSelf());
    match::state(runtime).playerArrowShot = 5;
    engine::Transform& retry = object("Canvas/ResultPanel/Card/RetryButton").transform();
    const float rest = retry.localScale().x;
    click("Canvas/ResultPanel/Card/RetryButton");
    click("Canvas/ResultPanel/Card/RetryButton");
    float largest = rest;
    for (int i = 0;
         i < 30 && runtime.activeSceneName() == "Game" && match::state(runtime).playerArrowShot == 5; ++i) {
        largest = std::max(largest, retry.localScale().x);
        run(1);
    }
    EXPECT_LE(largest, rest * 1.1f + 1e-4f);
    EXPECT_EQ(match::state(runtime).playerArrowShot, 0) << "the retried match starts afresh";
    EXPECT_FALSE(match::state(runtime).gameIsFinished);
    EXPECT_FALSE(object("Canvas/ResultPanel").activeSelf());
}

// The bot plays the human side through the pointer; the duel runs to its end and pays what it shows.
TEST_F(DuelTest, AWholeDuelPlayedByTheBotEndsWithItsPrizeSaved) {
    Bot bot{runtime, 7};
    runtime.setInputSource(&bot);
    loadDuel();
    ASSERT_TRUE(runUntil([this] { return object("Canvas/ResultPanel").activeSelf(); }, 60 * 900));
    const std::string sentence = textOf("Canvas/ResultPanel/Card/Title/Sentence");
    EXPECT_TRUE(sentence == "You have Won the game!" || sentence == "You have Lost :(") << sentence;
    EXPECT_EQ(textOf("Canvas/ResultPanel/Card/Prize/PrizeLine"),
              "Prize Coins: " + std::to_string(settings.getInt("PlayerCoins")));
    EXPECT_GT(match::state(runtime).playerArrowShot, 0);
    const auto made = [this](const std::string& name) { return stage.sounds().sound(name)->made(); };
    EXPECT_TRUE(std::ranges::none_of(stage.sounds().names(), made)) << "a silent duel makes no sound";
}

// The turn routine belongs to the match controller: a controller that goes while the next turn is being
// handed out takes the routine with it, and nothing resumes on what it left behind.
TEST_F(DuelTest, AControllerThatGoesDuringTheTurnChangeTakesItsTurnRoutineWithIt) {
    engine::LogCapture log;
    startDuel();
    pullAndRelease({-2.5f, -2.5f});
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).enemysTurn; }, 900)) << "the shot never landed";
    engine::GameObject* controller = runtime.findWithTag("GameController");
    ASSERT_NE(controller, nullptr);
    runtime.destroy(*controller);
    run(120);
    EXPECT_FALSE(log.contains("whosTurn: Enemy")) << "the turn routine outlived its controller";
}

// The result panel's buttons are the scene's; their listeners are the controller's. A button clicked
// after its controller has gone does nothing (it would call into the freed controller).
TEST_F(DuelTest, AResultButtonThatOutlivesItsControllerDoesNothingWhenClicked) {
    loadDuel();
    match::state(runtime).isEnemyDead = true;
    run(120);
    ASSERT_TRUE(object("Canvas/ResultPanel").activeSelf());
    runtime.destroy(*runtime.findWithTag("GameController"));
    run(1);
    ASSERT_EQ(runtime.findWithTag("GameController"), nullptr);
    const engine::ObjectId panel = object("Canvas/ResultPanel").id();
    click("Canvas/ResultPanel/Card/MenuButton");
    run(90);
    EXPECT_EQ(runtime.activeSceneName(), "Game") << "no one was left to take the click";
    EXPECT_EQ(object("Canvas/ResultPanel").id(), panel);
}

// A projectile that goes while the camera is switched off leaves the camera nothing to follow when it is
// switched on again.
TEST_F(DuelTest, AnInactiveCameraLetsGoOfAProjectileThatDies) {
    startDuel();
    MainLauncherController& shot = throwCopy("Arrow", {-5, 2, 0}, 0, {0, 0, 0});
    camera().targetToFollow = &shot.gameObject();
    engine::GameObject& cameraObject = camera().gameObject();
    cameraObject.setActive(false);
    runtime.destroy(shot.gameObject());
    run(2);
    cameraObject.setActive(true);
    const engine::Vec3 before = cameraObject.transform().position();
    run(10);
    EXPECT_FALSE(cameraObject.getComponent<CameraController>()->targetToFollow);
    EXPECT_EQ(cameraObject.transform().position().x, before.x) << "it followed something gone";
}

// Each health bar is its duelist's health as a share of that duelist's own full health.
TEST_F(DuelTest, EachHealthBarShowsItsDuelistsShareOfItsOwnFullHealth) {
    struct Case {
        int full;
        int left;
        float shown;
    } cases[] = {{100, 100, 1}, {100, 75, 0.75f}, {200, 150, 0.75f},
                 {200, 200, 1}, {40, 10, 0.25f},  {80, 0, 0}};
    loadDuel();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " of " << c.full);
        player().playerHealth = enemy().enemyHealth = c.full;
        player().playerCurrentHealth = enemy().enemyCurrentHealth = c.left;
        run(1);
        for (const char* bar : {"Canvas/Hud/PlayerHealth/Fill", "Canvas/Hud/EnemyHealth/Fill"})
            EXPECT_FLOAT_EQ(object(bar).getComponent<engine::ui::Image>()->fillAmount, c.shown) << bar;
    }
}

namespace {

struct RemovalCase {
    const char* name;
    int owner;
    // Where the projectile is left, clear of every collider, and whether it falls.
    engine::Vec3 at;
    bool falls;
};

const RemovalCase removalCases[] = {
    {"the player's shot falling out of the world", 0, {-150, 2, 0}, true},
    {"the enemy's shot at the time limit", 1, {-150, 40, 0}, false},
};

} // namespace

class RemovalTest : public DuelTest, public testing::WithParamInterface<RemovalCase> {};

// Removed without touching anything, a duel projectile ends its turn as a miss: the other side shoots next.
TEST_P(RemovalTest, AProjectileRemovedWithoutAContactHandsTheTurnOn) {
    const RemovalCase removal = GetParam();
    startDuel();
    if (removal.owner == 1)
        match::state(runtime).round = 2;
    match::state(runtime).isArrowInScene = true;
    MainLauncherController& shot = throwCopy("Arrow", removal.at, removal.owner, {0, 0, 0});
    if (!removal.falls)
        shot.getComponent<engine::Rigidbody>()->setUseGravity(false);
    const int roundBefore = match::state(runtime).round;
    const float thrownAt = runtime.clock().timeSinceLevelLoad();
    ASSERT_TRUE(runUntil([&] { return !match::state(runtime).isArrowInScene; }, 60 * 50))
        << "the turn stalled";
    EXPECT_GE(runtime.clock().timeSinceLevelLoad() - thrownAt, removal.falls ? 0.5f : 44.9f);
    run(2);
    EXPECT_EQ(match::state(runtime).round, roundBefore + 1);
    EXPECT_EQ(match::state(runtime).playersTurn, removal.owner == 1);
    EXPECT_EQ(match::state(runtime).enemysTurn, removal.owner == 0);
}

INSTANTIATE_TEST_SUITE_P(Removals, RemovalTest, testing::ValuesIn(removalCases), [](const auto& param) {
    std::string name = param.param.name;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
});

struct StoredModeCase {
    const char* scene;
    std::optional<int> stored;
    // The scene that plays a frame later.
    const char* plays;
    int mode;
};

class StoredModeTest : public DuelTest, public testing::WithParamInterface<StoredModeCase> {};

// A match scene plays its own mode whatever was stored, unless the stored mode names the other scene.
TEST_P(StoredModeTest, AMatchSceneKeepsToItsOwnModeUnlessTheStoredOneNamesTheOther) {
    const StoredModeCase mode = GetParam();
    if (mode.stored)
        settings.setInt("GAMEMODE", *mode.stored);
    runtime.loadSceneNow(mode.scene);
    run(1);
    EXPECT_EQ(runtime.activeSceneName(), mode.plays);
    if (std::string{mode.plays} == "Menu")
        return;
    EXPECT_EQ(match::state(runtime).gameMode, mode.mode);
    EXPECT_EQ(object("Enemy").activeSelf(), mode.mode == 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, StoredModeTest,
                         testing::Values(StoredModeCase{"Game", std::nullopt, "Game", 1},
                                         StoredModeCase{"Game", 7, "Game", 1},
                                         StoredModeCase{"Game", 1, "Game", 1},
                                         StoredModeCase{"Game", 2, "Menu", 0},
                                         StoredModeCase{"BirdHunt", std::nullopt, "BirdHunt", 2},
                                         StoredModeCase{"BirdHunt", 1, "Menu", 0}));

// With no mode stored the duel still alternates its turns and ends when the player dies, paid once.
TEST_F(DuelTest, ADuelLoadedWithNoStoredModeAlternatesTurnsAndEnds) {
    runtime.loadSceneNow("Game");
    ASSERT_TRUE(runUntil(
        [&] { return match::state(runtime).gameIsStarted && match::state(runtime).playersTurn; }, 1200));
    run(80);
    pullAndRelease({-2.5f, -2.5f});
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).enemysTurn; }, 900))
        << "the player shot twice in a row";
    player().playerCurrentHealth = 0;
    ASSERT_TRUE(runUntil([this] { return object("Canvas/ResultPanel").activeSelf(); }, 300));
    EXPECT_EQ(textOf("Canvas/ResultPanel/Card/Title/Sentence"), "You have Lost :(");
    EXPECT_EQ(settings.getInt("PlayerCoins"), match::state(runtime).playerCoins);
}
