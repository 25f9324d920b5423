#include "DuelFixture.h"
#include "game/match/MatchState.h"
#include "game/match/PauseManager.h"
#include "game/shooters/KeyboardAim.h"

#include <cmath>

using engine::Key;

namespace {

// The launch a drag of `pull` gives: the unit direction kept to the upper right quarter, times
// (power + 30) / 50.
engine::Vec3 launchOfDrag(engine::Vec2 drag) {
    const float power = std::min(glm::length(drag) * 0.25f, 1.0f) * 100;
    const engine::Vec2 unit = glm::normalize(drag);
    return engine::Vec3{std::clamp(unit.x, 0.0f, 1.0f), std::clamp(unit.y, 0.0f, 1.0f), 0} *
           ((power + 30) / 50);
}

class KeyAimTest : public DuelTest {
protected:
    // Taps a key `times` times, one frame each, from the next frame on.
    void tap(Key key, int times) {
        const std::uint64_t next = runtime.clock().frameCount() + 1;
        for (int i = 0; i < times; ++i)
            pointer.pressKey(next + static_cast<std::uint64_t>(i), key);
        run(times);
    }
    // Steers from the kept aim (45 degrees, 50 %) to `degrees` and `power` by taps, then throws.
    void aimAndThrow(int degrees, int power) {
        tap(degrees > 45 ? Key::Up : Key::Down, std::abs(degrees - 45));
        tap(power > 50 ? Key::Right : Key::Left, std::abs(power - 50));
        run(15);
        tap(Key::Submit, 1);
    }
};

} // namespace

// The keys aim as the equivalent drag does: the same labels, and the launch the drag law gives.
TEST_F(KeyAimTest, TappedAnglesAndPowersThrowAsTheirDragWould) {
    struct Case {
        int degrees;
        int power;
        bool throws;
    } cases[] = {
        {45, 50, true}, {30, 100, true}, {60, 20, true}, {0, 15, true}, {90, 40, true}, {50, 14, false},
    };
    for (const Case& c : cases) {
        startDuel();
        aimAndThrow(c.degrees, c.power);
        const std::string at = std::to_string(c.degrees) + " degrees " + std::to_string(c.power) + " %";
        EXPECT_EQ(textOf("Player/InfoPanel/Degree"), std::to_string(c.degrees)) << at;
        EXPECT_EQ(textOf("Player/InfoPanel/Power"), std::to_string(c.power) + "%") << at;
        engine::GameObject* projectile = runtime.find("PlayerProjectile");
        ASSERT_EQ(projectile != nullptr, c.throws) << at;
        if (!projectile) {
            EXPECT_TRUE(match::state(runtime).playersTurn)
                << "a weak throw keeps the turn, as a weak drag does";
            continue;
        }
        const engine::Vec3 launch = projectile->getComponent<MainLauncherController>()->playerShootVector;
        const engine::Vec3 expected =
            launchOfDrag(KeyboardAim::dragFor(static_cast<float>(c.degrees), static_cast<float>(c.power)));
        EXPECT_NEAR(launch.x, expected.x, 1e-3f) << at;
        EXPECT_NEAR(launch.y, expected.y, 1e-3f) << at;
        EXPECT_TRUE(runUntil([&] { return match::state(runtime).enemysTurn; }, 900))
            << at << ": the turn never passed";
    }
}

TEST_F(KeyAimTest, HoldingTurnsSteadilyTheStickToAndTheDotsShowAsForADrag) {
    startDuel();
    const std::uint64_t next = runtime.clock().frameCount() + 1;
    // A second of Up is 45 degrees more, capped at 90; half a second of the stick to the left takes 25 %.
    pointer.holdKey(next, next + 59, Key::Up);
    pointer.tilt(next + 60, next + 89, {-1, 0});
    run(90);
    EXPECT_EQ(textOf("Player/InfoPanel/Degree"), "90");
    EXPECT_EQ(textOf("Player/InfoPanel/Power"), "25%");
    EXPECT_TRUE(object("Player/InfoPanel").activeSelf()) << "the panel shows while aiming, as for a drag";
    EXPECT_NE(runtime.find("TrajectoryDot"), nullptr) << "the aiming dots fly after the hold delay";
    EXPECT_EQ(runtime.find("PlayerProjectile"), nullptr) << "nothing thrown before Space";
}

TEST_F(KeyAimTest, NoKeyAimWhileAShotFliesOrWhilePaused) {
    startDuel();
    tap(Key::Submit, 1);
    ASSERT_NE(runtime.find("PlayerProjectile"), nullptr);
    tap(Key::Submit, 1);
    EXPECT_EQ(match::state(runtime).playerArrowShot, 1)
        << "a second Space while the first flies throws nothing";
    ASSERT_TRUE(runUntil(
        [&] { return match::state(runtime).playersTurn && !match::state(runtime).isArrowInScene; }, 1800));
    run(80);
    object("Canvas/PauseButton").getComponent<PauseManager>()->PauseGame();
    tap(Key::Up, 5);
    tap(Key::Submit, 1);
    EXPECT_EQ(match::state(runtime).playerArrowShot, 1)
        << "the pause blocks the keys as it blocks the pointer";
}
