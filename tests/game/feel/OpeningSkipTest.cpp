#include "duel/DuelFixture.h"

namespace {

struct Settled {
    engine::Vec3 camera;
    engine::Vec3 current;
    bool started;
    bool moveDone;
    int shots;
};

} // namespace

class OpeningSkip : public DuelTest {
protected:
    Settled settled() {
        return {object("Main Camera").transform().position(), camera().cameraCurrentPos,
                GameController::gameIsStarted, camera().startMoveIsDoneFlag, GameController::playerArrowShot};
    }

    void tapAt(double seconds) {
        ASSERT_TRUE(runUntil([&] { return runtime.clock().timeSinceLevelLoad() >= seconds; }, 1200));
        ASSERT_FALSE(GameController::gameIsStarted);
        const std::uint64_t next = runtime.clock().frameCount() + 1;
        pointer.press(next, {640, 360}).release(next + 2);
        run(3);
    }
};

TEST_F(OpeningSkip, ATapAnywhereInTheOpeningEndsItAsIfItHadRunOut) {
    loadDuel();
    ASSERT_TRUE(runUntil([] { return GameController::gameIsStarted; }, 1200));
    const Settled ranOut = settled();

    // In the first pause, on the way out, over the enemy, and on the way back.
    for (const double moment : {0.2, 2.0, 4.2, 6.0}) {
        SCOPED_TRACE(moment);
        loadDuel();
        tapAt(moment);
        run(2);
        const Settled skipped = settled();
        EXPECT_TRUE(skipped.started);
        EXPECT_TRUE(skipped.moveDone);
        EXPECT_EQ(skipped.camera, ranOut.camera);
        EXPECT_EQ(skipped.current, ranOut.current);
        EXPECT_EQ(skipped.shots, 0) << "the tap that skips throws nothing";
        EXPECT_LT(runtime.clock().timeSinceLevelLoad(), moment + 0.2);

        // The match goes on from there as after a full opening: the player's first throw flies.
        run(60);
        pullAndRelease({-2.5f, -2.5f});
        EXPECT_EQ(GameController::playerArrowShot, 1);
    }
}
