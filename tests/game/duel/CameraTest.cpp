/*
 * Steps the duel frame by frame and checks where the main camera stands and how large its view is.
 * The tests of the opening load the duel and wait for gameIsStarted; the later ones begin from
 * startDuel and steer the camera through targetToFollow or a glide. The last ones load a match
 * scene against the stored mode and expect the menu.
 */
#include "DuelFixture.h"
#include "game/match/MatchState.h"

class CameraTest : public DuelTest {};

TEST_F(CameraTest, TheOpeningPansToTheEnemyAndBackBeforeTheMatchStarts) {
    loadDuel();
    const float enemyX = object("Enemy").transform().position().x;
    float farthest = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            // Sampled in the condition so that the peak of the pan is kept; the final position
            // alone would not show that the camera had visited the enemy.
            farthest = std::max(farthest, object("Main Camera").transform().position().x);
            return match::state(runtime).gameIsStarted;
        },
        1200));
    EXPECT_FLOAT_EQ(farthest, enemyX);
    EXPECT_TRUE(camera().startMoveIsDoneFlag);
    EXPECT_FLOAT_EQ(object("Main Camera").transform().position().x,
                    object("Player").transform().position().x);
    // Half a second, 3.33 s for each pan with a one-second pause between them: about 8.67 s.
    EXPECT_NEAR(runtime.clock().timeSinceLevelLoad(), 0.5 + 1 / 0.3 + 1 + 1 / 0.3, 0.1);
}

TEST_F(CameraTest, TheSizeIsKeptBetweenFiveAndSixOnceTheMatchRuns) {
    loadDuel();
    // 4 lies below the range, so once the match runs it is raised to 5 in the shared state as well
    // as on the camera.
    runtime.state<CameraController::Zoom>().cps = 4;
    run(30);
    EXPECT_EQ(engine::Camera::main()->orthographicSize, 6) << "the opening keeps the size it began with";
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).gameIsStarted; }, 1200));
    run(1);
    EXPECT_EQ(runtime.state<CameraController::Zoom>().cps, 5);
    EXPECT_EQ(engine::Camera::main()->orthographicSize, 5);
    runtime.state<CameraController::Zoom>().cps = 7;
    run(1);
    EXPECT_EQ(engine::Camera::main()->orthographicSize, 6);
}

struct FollowCase {
    float targetHeight;
    float cameraHeight;
};

class FollowTest : public CameraTest, public testing::WithParamInterface<FollowCase> {};

// The camera aims two units below what it follows, and its height stays within 0..25.
TEST_P(FollowTest, TheFollowSettlesBelowTheTargetWithinTheHeightLimits) {
    startDuel();
    engine::GameObject& target = runtime.createObject("Target");
    target.transform().setPosition({12, GetParam().targetHeight, 0});
    camera().targetToFollow = &target;
    run(120);
    const engine::Vec3 at = object("Main Camera").transform().position();
    EXPECT_NEAR(at.x, 12, 1e-3f);
    EXPECT_NEAR(at.y, GetParam().cameraHeight, 1e-3f);
    EXPECT_EQ(at.z, -10);
}

// 1 - 2 = -1 is raised to 0, 10 - 2 = 8 stands, and 30 - 2 = 28 is lowered to 25.
INSTANTIATE_TEST_SUITE_P(Heights, FollowTest,
                         testing::Values(FollowCase{1, 0}, FollowCase{10, 8}, FollowCase{30, 25}));

TEST_F(CameraTest, AGlideEndsExactlyOnItsGoalAndRecordsIt) {
    startDuel();
    // The goal's z of 0 is not taken: the camera keeps its depth of -10. 70 frames are about 1.17
    // s, enough for the glide to end.
    camera().startRoutine(camera().goToPosition({0, 0, -10}, {20, 3, 0}, 1));
    run(70);
    EXPECT_EQ(object("Main Camera").transform().position(), (engine::Vec3{20, 3, -10}));
    EXPECT_EQ(camera().cameraCurrentPos, (engine::Vec3{20, 3, -10}));
}

TEST_F(CameraTest, AFollowedProjectileThatIsRemovedIsNoLongerFollowed) {
    startDuel();
    MainLauncherController& shot = throwCopy("Arrow", {0, 20, 0}, 0, {0, 0, 0});
    camera().targetToFollow = &shot.gameObject();
    run(10);
    engine::destroy(shot.gameObject());
    run(2);
    // The pointer must be cleared, as it would otherwise refer to a destroyed object.
    EXPECT_EQ(camera().targetToFollow, nullptr);
    const engine::Vec3 stays = object("Main Camera").transform().position();
    run(10);
    EXPECT_EQ(object("Main Camera").transform().position(), stays);
}

struct WrongMode {
    const char* scene;
    int mode;
};

class WrongModeTest : public DuelTest, public testing::WithParamInterface<WrongMode> {};

TEST_P(WrongModeTest, AMatchSceneOpenedInTheOtherModeGoesBackToTheMenu) {
    // Stored before the load, so the scene starts with the mismatched mode.
    settings.setInt("GAMEMODE", GetParam().mode);
    runtime.loadSceneNow(GetParam().scene);
    run(2);
    EXPECT_EQ(runtime.activeSceneName(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(Scenes, WrongModeTest,
                         testing::Values(WrongMode{"Game", 2}, WrongMode{"BirdHunt", 1}));
