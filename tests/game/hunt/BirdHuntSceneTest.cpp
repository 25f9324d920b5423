#include "Bot.h"
#include "GameFixture.h"
#include "engine/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/birdhunt/BirdsController.h"
#include "game/match/GameController.h"
#include "game/match/MatchState.h"
#include "game/projectiles/MainLauncherController.h"

#include <optional>

namespace {

class BirdHunt : public GameTest {
protected:
    void load(std::optional<int> mode = 2) {
        if (mode)
            settings.setInt("GAMEMODE", *mode);
        engine::Random::seed(7);
        runtime.loadSceneNow("BirdHunt");
    }
    std::string text(std::string_view path) const {
        const engine::GameObject* object = runtime.find(path);
        return object ? object->getComponent<engine::ui::Text>()->text : "(no " + std::string{path} + ")";
    }
    std::string countdown() const { return text("Canvas/Hud/Timer/Time"); }
    // Runs until the scene's clock has reached `seconds`.
    void runTo(double seconds) {
        while (runtime.clock().timeSinceLevelLoad() + 1e-4 < seconds)
            run(1);
    }
    BirdsController& firstBird() {
        while (runtime.findObjectsWithTag("bird").empty())
            run(1);
        return *runtime.findWithTag("bird")->getComponent<BirdsController>();
    }
    // A player's arrow thrown from `from` with the velocity `velocity`, as a release would throw it.
    engine::GameObject& throwArrow(engine::Vec3 from, engine::Vec3 velocity) {
        const engine::Prefab& arrow = runtime.prefab("Arrow");
        match::state(runtime).isArrowInScene = true;
        engine::GameObject& thrown = runtime.instantiate(arrow, from, engine::eulerToQuat({0, 180, 0}));
        thrown.name = "PlayerProjectile";
        auto& launcher = *thrown.getComponent<MainLauncherController>();
        launcher.ownerID = 0;
        launcher.playerShootVector = velocity * thrown.getComponent<engine::Rigidbody>()->mass();
        return thrown;
    }
};

TEST_F(BirdHunt, TheCountdownShowsAMinuteEndsTheHuntAtSixtySecondsAndShowsTheResult) {
    load();
    run(30);
    EXPECT_EQ(countdown(), "01 : 00");
    runTo(1.5);
    EXPECT_EQ(countdown(), "00 : 59");
    runTo(59.98);
    EXPECT_EQ(countdown(), "00 : 01");
    EXPECT_FALSE(match::state(runtime).gameIsFinished);
    runTo(60);
    EXPECT_EQ(countdown(), "00 : 00");
    EXPECT_TRUE(match::state(runtime).gameIsFinished);
    runTo(61.1);
    ASSERT_TRUE(runtime.find("Canvas/ResultPanel")->activeInHierarchy());
    EXPECT_EQ(text("Canvas/ResultPanel/Card/Title/Sentence"), "Did you have a good hunt?");
    EXPECT_EQ(text("Canvas/ResultPanel/Card/Stats/BirdHits"), "Birds Hit: 0");
    EXPECT_EQ(text("Canvas/ResultPanel/Card/Stats/BestScore"), "Best Score: 0");
    EXPECT_EQ(text("Canvas/ResultPanel/Card/Prize/PrizeLine"), "Prize Coins: 0");
}

TEST_F(BirdHunt, OpensOnTheHuntAloneWithTheBirdOnTheOpponentsIcon) {
    load();
    run(1);
    EXPECT_EQ(runtime.findWithTag("enemy"), nullptr) << "the enemy switches itself off";
    EXPECT_FALSE(runtime.find("Canvas/ResultPanel")->activeInHierarchy());
    // Textures are compared by address, so the portrait must use the very texture object the stage
    // hands out under that name.
    EXPECT_EQ(runtime.find("Canvas/Hud/Hits/Portrait")->getComponent<engine::ui::Image>()->texture,
              &stage.textures().get("head-bird"));
    EXPECT_EQ(runtime.find("Canvas/Hud/Timer/Portrait")->getComponent<engine::ui::Image>()->texture,
              &stage.textures().get("head-player"));
}

TEST_F(BirdHunt, AnArrowThroughABirdCountsItOnceAndBurstsItInFeathers) {
    load();
    BirdsController& bird = firstBird();
    bird.birdSpeed = 0;
    const engine::Vec3 at = bird.transform().position();
    // 0.2 s of flight, aimed up by the fall gravity gives it on the way.
    throwArrow(at - engine::Vec3{3, 0, at.z}, {15, 0.98f, 0});
    const float timerBefore = match::state(runtime).gameTimer;
    for (int frame = 0; frame < 30 && match::state(runtime).birdsHit == 0; ++frame)
        run(1);
    ASSERT_EQ(match::state(runtime).birdsHit, 1);
    EXPECT_FLOAT_EQ(match::state(runtime).gameTimer, timerBefore + 3);
    EXPECT_FALSE(match::state(runtime).isArrowInScene);
    run(1);
    EXPECT_EQ(runtime.find("PlayerProjectile"), nullptr) << "the arrow goes with the bird it hit";
    EXPECT_NE(runtime.find("FeatherFX"), nullptr);
    EXPECT_FALSE(bird.getComponent<engine::SpriteRenderer>()->visible);

    // A second arrow through the dead bird in its last second passes: the bird counts once.
    throwArrow(at - engine::Vec3{3, 0, at.z}, {15, 0.98f, 0});
    run(30);
    EXPECT_EQ(match::state(runtime).birdsHit, 1);
    EXPECT_NE(runtime.find("PlayerProjectile"), nullptr) << "flew on through";
    bird.gameObject().name = "Dead bird";
    run(31);
    EXPECT_EQ(runtime.find("Dead bird"), nullptr) << "gone a second after the hit";
    run(12);
    EXPECT_EQ(runtime.find("FeatherFX"), nullptr) << "the feathers have settled and gone";
}

TEST_F(BirdHunt, ABonusMovesTheCountdownFromTenToThirteenSeconds) {
    load();
    runTo(50.5);
    EXPECT_EQ(countdown(), "00 : 10");
    firstBird().die();
    EXPECT_EQ(match::state(runtime).birdsHit, 1);
    run(1);
    EXPECT_EQ(countdown(), "00 : 13");
    EXPECT_EQ(text("Canvas/Hud/Hits/Count"), "1");
}

// A bird scene loaded with no stored mode is still the hunt; outside it (here the menu) a bird only bursts.
TEST_F(BirdHunt, OutsideTheHuntAHitOnlyBurstsTheBird) {
    runtime.loadSceneNow("Menu");
    run(1);
    match::state(runtime).birdsHit = 0;
    BirdsController& bird = *runtime.instantiate(runtime.prefab("Bird1"), {0, 3, 0}, engine::Quat{1, 0, 0, 0})
                                 .getComponent<BirdsController>();
    const float timer = match::state(runtime).gameTimer;
    bird.die();
    EXPECT_EQ(match::state(runtime).birdsHit, 0);
    EXPECT_EQ(match::state(runtime).gameTimer, timer);
    EXPECT_NE(runtime.find("FeatherFX"), nullptr);
    EXPECT_FALSE(bird.getComponent<engine::BoxCollider>()->enabled());
}

// The bot leads the birds through the same pointer as a hand: it hits some and misses others, and the hunt
// ends on time with the hits paid and kept as the best score.
TEST_F(BirdHunt, AHuntPlayedByTheBotHitsBirdsButNotAllAndPaysForThem) {
    Bot bot{runtime, 3};
    runtime.setInputSource(&bot);
    load();
    while (!runtime.find("Canvas/ResultPanel")->activeInHierarchy() &&
           runtime.clock().timeSinceLevelLoad() < 200)
        run(1);
    const int hits = match::state(runtime).birdsHit;
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, match::state(runtime).playerArrowShot) << "a bot that never misses is no opponent";
    EXPECT_EQ(text("Canvas/ResultPanel/Card/Stats/BirdHits"), "Birds Hit: " + std::to_string(hits));
    EXPECT_EQ(text("Canvas/ResultPanel/Card/Prize/PrizeLine"), "Prize Coins: " + std::to_string(100 * hits));
    EXPECT_EQ(settings.getInt("BirdHuntBestScore"), hits);
    EXPECT_EQ(settings.getInt("PlayerCoins"), 100 * hits);
}

// Two copies of the game hunt at once on one folder: the one ending with fewer hits keeps the other's higher
// score, on disk and on its result panel; the one ending with more keeps its own.
TEST_F(BirdHunt, AHuntEndingBesideAnotherCopyKeepsTheHigherBestScore) {
    struct Rival {
        int otherCopysBest;
        int hits;
        int kept;
    };
    for (const Rival rival : {Rival{21, 16, 21}, Rival{16, 21, 21}}) {
        SCOPED_TRACE(rival.otherCopysBest);
        load();
        run(1);
        engine::SettingsStore(settings.storePath().parent_path())
            .setInt("BirdHuntBestScore", rival.otherCopysBest);
        match::state(runtime).birdsHit = rival.hits;
        match::state(runtime).gameTimer = 0;
        while (!runtime.find("Canvas/ResultPanel")->activeInHierarchy() &&
               runtime.clock().timeSinceLevelLoad() < 10)
            run(1);
        EXPECT_EQ(text("Canvas/ResultPanel/Card/Stats/BestScore"),
                  "Best Score: " + std::to_string(rival.kept));
        EXPECT_EQ(engine::SettingsStore(settings.storePath().parent_path()).getInt("BirdHuntBestScore"),
                  rival.kept);
    }
}

// One throw and the moment, counted from the throw, at which a rule takes the arrow out of the
// scene.
struct Removal {
    const char* why;
    engine::Vec3 from, velocity;
    // The flight is over by then, and not yet a frame before.
    double seconds;
};

class BirdHuntRemoval : public BirdHunt, public testing::WithParamInterface<Removal> {};

TEST_P(BirdHuntRemoval, AThrowLeavesTheHuntAndFreesTheBow) {
    const Removal& c = GetParam();
    load();
    run(1);
    const double thrown = runtime.clock().time();
    throwArrow(c.from, c.velocity);
    while (runtime.clock().time() - thrown + 1e-6 < c.seconds - 1.0 / 60) {
        run(1);
        ASSERT_NE(runtime.find("PlayerProjectile"), nullptr)
            << "gone early, at " << runtime.clock().time() - thrown;
    }
    EXPECT_TRUE(match::state(runtime).isArrowInScene);
    run(3);
    EXPECT_EQ(runtime.find("PlayerProjectile"), nullptr);
    EXPECT_FALSE(match::state(runtime).isArrowInScene);
}

// Gravity is 9.81 down: an arrow thrown up at 9.81 per second is back at its height after 2 s.
INSTANTIATE_TEST_SUITE_P(Rules, BirdHuntRemoval,
                         testing::Values(Removal{"older than 2 s", {-2, 2, 0}, {0, 9.81f, 0}, 2.0},
                                         Removal{"past x 12.5", {9.5, 2, 0}, {20, 0, 0}, 0.15},
                                         Removal{"above y 8.5", {0, 6.5, 0}, {0, 20, 0}, 0.1}));

} // namespace
