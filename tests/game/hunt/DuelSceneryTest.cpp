/*
 * Loads the real duel scene and checks that its scenery fits together: figures and boulder rest on
 * the curved ground, and the hills trail the camera. The expected ground height is computed here
 * from the wave formula instead of being asked from the game.
 */
#include "GameFixture.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace {

// Swings between -1.75 and 0.55 and repeats about every 33.3 units; x 8 lies almost on a crest.
float waveTop(float x) { return -0.6f + 1.15f * std::sin(0.18849556f * x); }

class DuelScenery : public GameTest {
protected:
    DuelScenery() {
        settings.setInt("GAMEMODE", 1);
        runtime.loadSceneNow("Game");
    }
    float feetOf(std::string_view figure) const {
        // A figure's position is 1.3 above its feet.
        return runtime.find(figure)->transform().position().y - 1.3f;
    }
};

TEST_F(DuelScenery, BothFiguresStandOnTheCurvedGroundWhereverTheEnemyIsDrawn) {
    const float enemyX = runtime.find("Enemy")->transform().position().x;
    // Checked before a frame has run, so the load itself must already have placed the enemy.
    EXPECT_NEAR(feetOf("Enemy"), waveTop(enemyX), 1e-4) << "from the first frame on";
    run(1);
    EXPECT_FALSE(runtime.find("FlatGround")->activeSelf());
    EXPECT_EQ(runtime.find("CurvedGround")->transform().children().size(), 181u)
        << "180 tiles and the deep earth";
    EXPECT_NEAR(feetOf("Player"), waveTop(0), 1e-4);
    EXPECT_NEAR(feetOf("Enemy"), waveTop(enemyX), 1e-4);
    const engine::GameObject& boulder = *runtime.find("Boulder");
    EXPECT_NEAR(boulder.transform().position().y - 0.5f, waveTop(8), 0.01)
        << "the boulder rests on the crest";
}

TEST_F(DuelScenery, TheBackdropLagsBehindTheCamera) {
    run(60 * 4);
    const float camera = engine::Camera::main()->transform().position().x;
    // With the camera near 0 the layers would match without lagging at all; at 15 the far hills
    // must be at 5 and the near ones at 9.375.
    ASSERT_GE(camera, 15) << "the opening pan has reached the enemy and rests there a second";
    EXPECT_NEAR(runtime.find("FarHills")->transform().position().x, camera / 3, 1e-3);
    EXPECT_NEAR(runtime.find("NearHills")->transform().position().x, camera / 1.6f, 1e-3);
}

} // namespace
