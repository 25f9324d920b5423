/*
 * Drives the aiming dots with a scripted drag and checks when they appear, how they age and which
 * path they take. SetUp starts a duel, pressAndPull() leaves the finger down so that a test can
 * let time pass, and letGo() ends the hold. Dots are looked up in the scene anew each time, so a
 * list from dots() is only good until frames run.
 */
#include "DuelFixture.h"

#include <vector>

class AimingDotsTest : public DuelTest {
protected:
    void SetUp() override { startDuel(); }

    // Presses near the player and drags by `pull` over ten frames; the finger then stays down.
    void pressAndPull(engine::Vec2 pull) {
        press = engine::Vec2{object("Player").transform().position()} + engine::Vec2{3, 2.5f};
        const std::uint64_t first = runtime.clock().frameCount() + 1;
        pointer.press(first, screenOf(press));
        for (int f = 1; f <= 10; ++f)
            pointer.moveTo(first + static_cast<std::uint64_t>(f), screenOf(press + pull * (f / 10.0f)));
        // Covers the press frame and the ten moves: the pull grows by a tenth per frame and is
        // complete in the last one.
        run(11);
    }
    void letGo() {
        pointer.release(runtime.clock().frameCount() + 1);
        run(1);
    }
    std::vector<engine::GameObject*> dots() {
        std::vector<engine::GameObject*> living;
        // A dot already marked for destruction is skipped even if the search still finds it.
        for (engine::GameObject* dot : runtime.findObjectsWithTag("Untagged"))
            if (dot->name == "TrajectoryDot" && !dot->isBeingDestroyed())
                living.push_back(dot);
        return living;
    }

    engine::Vec2 press{0};
};

TEST_F(AimingDotsTest, AHeldAimStreamsDotsThatAllVanishOnRelease) {
    pressAndPull({-2, -2});
    EXPECT_TRUE(dots().empty()) << "dots before 0.2 s of holding";
    run(60);
    const std::size_t shown = dots().size();
    // One second of life over 0.12 s gives about 8.3 dots, so the range allows for one either way.
    EXPECT_GE(shown, 7u);
    EXPECT_LE(shown, 9u) << "a dot every 0.12 s, each living a second";
    const float startScale = dots().back()->transform().localScale().x;
    EXPECT_LT(dots().front()->transform().localScale().x, startScale) << "older dots have shrunk";
    letGo();
    EXPECT_TRUE(dots().empty());
}

TEST_F(AimingDotsTest, ADotFliesTheArcThatTheShotThenFlies) {
    pressAndPull({-2.4f, -1.6f});
    std::size_t before = dots().size();
    // Stops on the frame in which the count grows, so the last dot is caught at its start.
    for (int i = 0; i < 30 && dots().size() <= before; ++i) {
        before = dots().size();
        run(1);
    }
    ASSERT_FALSE(dots().empty());
    engine::GameObject* dot = dots().back();
    const engine::Vec3 dotStart = dot->transform().position();
    run(30);
    // Must be read before letGo(), which removes the dots. Thirty frames are half a dot's
    // one-second life, so the pointer is still good.
    const engine::Vec3 dotLater = dot->transform().position();
    letGo();
    engine::GameObject* shot = runtime.find("PlayerProjectile");
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(shot->transform().position().x, dotStart.x, 1e-3f);
    run(30);
    EXPECT_NEAR(shot->transform().position().x, dotLater.x, 0.05f);
    EXPECT_NEAR(shot->transform().position().y, dotLater.y, 0.05f);
}

// Power is the drag over 4 units: 0.6 is the firing minimum of 15 %, which starts no dots.
TEST_F(AimingDotsTest, NoDotsAtTheFiringMinimumOrWithTheHelperOff) {
    // 0.59 / 4 is 14.75 %, just under the minimum.
    pressAndPull({-0.59f, 0});
    run(40);
    EXPECT_TRUE(dots().empty());
    letGo();
    run(200);
    // The next pull is the one that streams dots in the first test, so only this switch can
    // account for their absence.
    player().useHelper = false;
    pressAndPull({-2, -2});
    run(40);
    EXPECT_TRUE(dots().empty());
    letGo();
}

TEST_F(AimingDotsTest, AShortPressShowsNoDots) {
    // Eleven frames last about 0.18 s, short of the 0.2 s hold.
    pressAndPull({-2, -2});
    EXPECT_TRUE(dots().empty());
    letGo();
    EXPECT_TRUE(dots().empty());
}
