#include "DuelFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/MatchState.h"

#include <cmath>

namespace {

struct DragCase {
    const char* name;
    // The pull of the finger, world units; the throw goes the other way.
    engine::Vec2 pull;
    const char* degreeLabel;
    engine::Vec3 launch;
};

// Full power gives the factor (100 + 30) / 50 = 2.6 along the clamped direction.
const DragCase dragCases[] = {
    {"thirty degrees up",
     {-4.33f * std::cos(0.5236f), -4.33f * std::sin(0.5236f)},
     "30",
     {2.6f * std::cos(0.5236f), 2.6f * std::sin(0.5236f), 0}},
    {"thirty degrees down keeps only the forward part",
     {-4.33f * std::cos(0.5236f), 4.33f * std::sin(0.5236f)},
     "0",
     {2.6f * std::cos(0.5236f), 0, 0}},
    {"up and back keeps only the upward part", {4.33f * 0.5f, -4.33f * 0.866f}, "90", {0, 2.6f * 0.866f, 0}},
};

} // namespace

class DragTest : public DuelTest, public testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, TheDragSetsTheLabelsTheArmAndTheLaunchVector) {
    const DragCase drag = GetParam();
    startDuel();
    pullAndRelease(drag.pull);
    EXPECT_EQ(textOf("Player/InfoPanel/Degree"), drag.degreeLabel);
    EXPECT_EQ(textOf("Player/InfoPanel/Power"), "100%");
    EXPECT_FALSE(object("Player/InfoPanel").activeSelf()) << "the panel hides on release";
    engine::GameObject* projectile = runtime.find("PlayerProjectile");
    ASSERT_NE(projectile, nullptr);
    const engine::Vec3 launch = projectile->getComponent<MainLauncherController>()->playerShootVector;
    EXPECT_NEAR(launch.x, drag.launch.x, 0.02f);
    EXPECT_NEAR(launch.y, drag.launch.y, 0.02f);
    EXPECT_EQ(launch.z, 0);
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).enemysTurn; }, 900)) << "the turn never passed";
}

INSTANTIATE_TEST_SUITE_P(Directions, DragTest, testing::ValuesIn(dragCases), [](const auto& param) {
    std::string name = param.param.name;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
});

TEST_F(DuelTest, TheArmFollowsTheAimAndEasesBackAfterTheShot) {
    startDuel();
    const engine::Vec2 pull{-2.8f, -2.8f};
    const engine::Vec2 press = engine::Vec2{object("Player").transform().position()} + engine::Vec2{3, 2.5f};
    const std::uint64_t first = runtime.clock().frameCount() + 1;
    pointer.press(first, screenOf(press)).moveTo(first + 1, screenOf(press + pull));
    run(3);
    EXPECT_NEAR(object("Player/ArmPivot").transform().eulerAngles().z, 45, 0.5f);
    EXPECT_EQ(textOf("Player/InfoPanel/Degree"), "45");
    EXPECT_TRUE(object("Player/InfoPanel").activeSelf());
    pointer.release(runtime.clock().frameCount() + 1);
    run(60);
    EXPECT_NEAR(object("Player/ArmPivot").transform().eulerAngles().z, 0, 0.01f);
}

// Power is the drag length over 4 units: 0.58 gives 14.5 %, 0.62 gives 15.5 %.
TEST_F(DuelTest, AReleaseBelowFifteenPercentThrowsNothingAndTheTurnStays) {
    startDuel();
    pullAndRelease({-0.58f, 0});
    EXPECT_EQ(textOf("Player/InfoPanel/Power"), "14%");
    EXPECT_EQ(runtime.find("PlayerProjectile"), nullptr);
    EXPECT_FALSE(match::state(runtime).isArrowInScene);
    EXPECT_EQ(match::state(runtime).playerArrowShot, 0);
    pullAndRelease({-0.62f, 0});
    EXPECT_EQ(textOf("Player/InfoPanel/Power"), "15%");
    EXPECT_NE(runtime.find("PlayerProjectile"), nullptr);
    EXPECT_EQ(match::state(runtime).playerArrowShot, 1);
}

TEST_F(DuelTest, NoAimingOutsideThePlayersTurnOrWhileAShotFlies) {
    loadDuel();
    pullAndRelease({-2, -2});
    EXPECT_EQ(runtime.find("PlayerProjectile"), nullptr) << "aimed during the opening pan";
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).gameIsStarted; }, 1200));
    run(80);
    pullAndRelease({-2, -2});
    ASSERT_NE(runtime.find("PlayerProjectile"), nullptr);
    pullAndRelease({-2, -2});
    EXPECT_EQ(match::state(runtime).playerArrowShot, 1) << "a second throw while the first flies";
}

// A drag towards the enemy clamps to no direction: it shows no power, draws no dots, and its release throws
// nothing and keeps the turn.
TEST_F(DuelTest, ADragThatCannotThrowShowsNoPowerAndItsReleaseKeepsTheTurn) {
    startDuel();
    const engine::Vec2 press = engine::Vec2{object("Player").transform().position()} + engine::Vec2{3, 2.5f};
    const engine::Vec2 pull{3.2f, 3.2f};
    const std::uint64_t first = runtime.clock().frameCount() + 1;
    pointer.press(first, screenOf(press));
    for (int f = 1; f <= 20; ++f)
        pointer.moveTo(first + f, screenOf(press + pull * (static_cast<float>(f) / 20)));
    pointer.release(first + 50);
    run(45);
    EXPECT_EQ(textOf("Player/InfoPanel/Power"), "0%");
    EXPECT_TRUE(object("Player/InfoPanel").activeSelf());
    EXPECT_EQ(runtime.find("TrajectoryDot"), nullptr) << "dots for a throw that cannot go";
    run(10);
    EXPECT_EQ(runtime.find("PlayerProjectile"), nullptr);
    EXPECT_EQ(match::state(runtime).playerArrowShot, 0);
    run(120);
    EXPECT_TRUE(match::state(runtime).playersTurn);
    EXPECT_FALSE(match::state(runtime).isArrowInScene);
    pullAndRelease({-2.5f, -2.5f});
    EXPECT_NE(runtime.find("PlayerProjectile"), nullptr) << "the turn was lost";
}

// A press and release in one frame, with no drag, is a drag of nothing wherever it falls: down and to the
// left of the world origin it used to throw at full power, up and to the right a dud that lost the turn.
TEST_F(DuelTest, ATapThrowsNothingWhereverItFalls) {
    startDuel();
    for (const engine::Vec2 at : {engine::Vec2{-3, -3}, engine::Vec2{3, 2.5f}, engine::Vec2{6, 1}}) {
        const std::uint64_t next = runtime.clock().frameCount() + 1;
        pointer.press(next, screenOf(at)).release(next);
        run(2);
        const std::uint64_t after = runtime.clock().frameCount() + 1;
        pointer.press(after, screenOf(at)).release(after + 1);
        run(3);
        EXPECT_EQ(runtime.find("PlayerProjectile"), nullptr) << at.x << ", " << at.y;
        EXPECT_EQ(match::state(runtime).playerArrowShot, 0);
        EXPECT_FALSE(match::state(runtime).isArrowInScene);
    }
}

// A flick whose first motion comes in the frame of the press measures the drag from where it went down,
// as a slower drag of the same length does.
TEST_F(DuelTest, AFlickMeasuresItsDragFromWhereItWentDown) {
    startDuel();
    const engine::Vec2 press = engine::Vec2{object("Player").transform().position()} + engine::Vec2{3, 2.5f};
    const engine::Vec2 pull{-2.3f, -2.3f};
    const auto powerAfter = [&](bool moveInPressFrame) {
        const std::uint64_t first = runtime.clock().frameCount() + 1;
        pointer.press(first, screenOf(press));
        if (moveInPressFrame)
            pointer.moveTo(first, screenOf(press + pull));
        else
            pointer.moveTo(first + 1, screenOf(press + pull));
        run(3);
        const std::string shown = textOf("Player/InfoPanel/Power");
        pointer.release(runtime.clock().frameCount() + 1);
        run(1);
        run(1);
        return shown;
    };
    const std::string slow = powerAfter(false);
    EXPECT_EQ(slow, "81%");
    match::state(runtime).isArrowInScene = false;
    for (engine::GameObject* thrown : runtime.findObjectsWithTag("arrow"))
        engine::destroy(*thrown);
    run(1);
    EXPECT_EQ(powerAfter(true), slow);
}

// A press that began while input was closed and is still held when it opens aims nothing, however it moves
// after; the next press counts from where it went down (not from the old press, nor the world origin).
TEST_F(DuelTest, APressHeldWhenInputOpensAimsNothingAndTheNextPressCountsFromItself) {
    startDuel();
    const engine::Vec2 at = engine::Vec2{object("Player").transform().position()} + engine::Vec2{3, 2.5f};
    match::state(runtime).isArrowInScene = true;
    const std::uint64_t first = runtime.clock().frameCount() + 1;
    pointer.press(first, screenOf(at + engine::Vec2{4, 3}));
    run(5);
    pointer.moveTo(runtime.clock().frameCount() + 1, screenOf(at));
    run(5);
    match::state(runtime).isArrowInScene = false;
    run(5);
    const engine::Vec2 pull{-1, -0.5f};
    pointer.moveTo(runtime.clock().frameCount() + 1, screenOf(at + pull));
    run(2);
    EXPECT_FALSE(object("Player/InfoPanel").activeSelf()) << "the held press shows no aim";
    pointer.release(runtime.clock().frameCount() + 1);
    run(1);
    EXPECT_EQ(runtime.find("PlayerProjectile"), nullptr) << "its release throws nothing";

    const std::uint64_t again = runtime.clock().frameCount() + 1;
    pointer.press(again, screenOf(at)).moveTo(again + 1, screenOf(at + pull));
    run(3);
    EXPECT_EQ(textOf("Player/InfoPanel/Power"), "27%") << "1.12 units of drag over 4";
    pointer.release(runtime.clock().frameCount() + 1);
    run(1);
    engine::GameObject* projectile = runtime.find("PlayerProjectile");
    ASSERT_NE(projectile, nullptr);
    const engine::Vec3 launch = projectile->getComponent<MainLauncherController>()->playerShootVector;
    EXPECT_NEAR(glm::length(launch), (27.95f + 30) / 50, 0.02f);
}
