/*
 * Checks the pieces of the scenery one at a time on bare objects: the ground laid from tiles along
 * a wave, the helper that keeps figures standing on it, and the two scrollers of the backdrop.
 * Components are configured before they wake, then a frame is run so that they do their work, and
 * positions are compared with values worked out from the formulas.
 */
#include "Configured.h"
#include "GameFixture.h"
#include "engine/Prefab.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/CurvedGround.h"
#include "game/camera/SimpleScroller.h"
#include "game/camera/StandOnGround.h"
#include "game/camera/TextureScroller.h"

#include <cmath>

namespace {

class CurvedGroundTiles : public GameTest {
protected:
    // The tiles become children of a separate holder, which tiles() finds by name, so a test may
    // build just one ground.
    CurvedGround& ground(int numSegments) {
        engine::GameObject& holder = runtime.createObject("Holder");
        return addConfigured<CurvedGround>(runtime.createObject("Ground"), [&](CurvedGround& built) {
            built.bgHolder = &holder;
            // The field wants a mutable pointer, while the runtime hands out its prefabs as const.
            built.tile = const_cast<engine::Prefab*>(&runtime.prefab("CurvedGroundTile"));
            built.numSegments = numSegments;
        });
    }
    std::vector<engine::Transform*> tiles() const { return runtime.find("Holder")->transform().children(); }

    engine::Prefab tile{
        "Tile",
        "in the test",
        {{"name", "Tile"}, {"components", {{{"type", "SpriteRenderer"}, {"pivot", {0, 1}}}}}}};
};

TEST_F(CurvedGroundTiles, FollowTheWaveFromMinus80To100) {
    const CurvedGround& built = ground(180);
    run(1);
    const auto laid = tiles();
    ASSERT_EQ(laid.size(), 180u);
    struct Expected {
        int segment;
        engine::Vec3 position;
        float degrees, xScale;
    };
    // Tile i starts at x = -80 + i on the wave and leans along the line to the next point. At x 0
    // the ground rises 0.2155 over one unit: atan gives 12.161 degrees, and the line's length of
    // 1.023 times 1.4 gives the x scale 1.4321. Tile 88 lies by the crest, so it is almost flat.
    for (const Expected& e :
         {Expected{0, {-80, -1.276f, 0.5f}, -9.222f, 1.4183f},
          Expected{80, {0, -0.6f, 0.5f}, 12.161f, 1.4321f}, Expected{88, {8, 0.5477f, 0.5f}, -0.39f, 1.4f}}) {
        SCOPED_TRACE(e.segment);
        const engine::Transform& t = *laid[e.segment];
        EXPECT_EQ(t.gameObject().name, "curvedBg");
        EXPECT_NEAR(t.localPosition().x, e.position.x, 1e-4);
        EXPECT_NEAR(t.localPosition().y, e.position.y, 1e-3);
        EXPECT_NEAR(t.localPosition().z, e.position.z, 1e-6);
        // Compares angles around the circle: if the engine reports -9.222 as 350.778, the
        // difference still comes out as 0 and not 360.
        EXPECT_NEAR(engine::wrapDegrees(t.localEulerAngles().z - e.degrees + 180) - 180, 0, 0.01);
        EXPECT_NEAR(t.localScale().x, e.xScale, 1e-3);
        EXPECT_FLOAT_EQ(t.localScale().y, 3.8f);
    }
    EXPECT_NEAR(laid.back()->localPosition().x, 99, 1e-4);
    // One unit past the last tile at 99, where a further tile would go.
    EXPECT_NEAR(built.nextPosition.x, 100, 1e-4) << "left at the end of the ground";
}

TEST_F(CurvedGroundTiles, NoSegmentsBuildNothing) {
    ground(0);
    run(1);
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(runtime.find("curvedBg"), nullptr);
}

TEST_F(CurvedGroundTiles, KeepFiguresStandingOnTheWaveWhileTheyAreSwitchedOn) {
    CurvedGround& built = ground(180);
    engine::GameObject& figure = runtime.createObject("Enemy");
    // The height is wrong on purpose; the wave at x 30 is at about -1.276, so the placer has to
    // lift the figure to about 0.024.
    figure.transform().setPosition({30, -1.7f, 0});
    addConfigured<StandOnGround>(runtime.createObject("Placer"), [&](StandOnGround& placer) {
        placer.ground = &built;
        placer.figures = {&figure};
    });
    run(1);
    const float feet = -0.6f + 1.15f * std::sin(0.18849556f * 30);
    EXPECT_NEAR(figure.transform().position().y, feet + 1.3f, 1e-4);

    // Moved again after the first placing, which shows that the height is corrected while the game
    // runs and not just once at the start.
    figure.transform().setPosition({36, 0, 0});
    run(1);
    EXPECT_NEAR(figure.transform().position().y, -0.6f + 1.15f * std::sin(0.18849556f * 36) + 1.3f, 1e-4)
        << "follows a step back";

    // With the ground switched off the placer must not touch the figure, so the -1.7 set next has
    // to survive the frame.
    built.gameObject().setActive(false);
    figure.transform().setPosition({36, -1.7f, 0});
    run(1);
    EXPECT_FLOAT_EQ(figure.transform().position().y, -1.7f) << "the flat ground is left alone";
}

class Backdrop : public GameTest {};

TEST_F(Backdrop, AFarLayerLagsBehindTheCamera) {
    engine::GameObject& camera = runtime.createObject("Camera");
    // The camera's y and z differ from the layer's, so a scroller that copied them would be
    // caught. Just x follows, 10 for a camera at 12.
    camera.transform().setPosition({12, 3, -10});
    engine::GameObject& layer = runtime.createObject("Hills");
    layer.transform().setPosition({0, -1, 4});
    addConfigured<TextureScroller>(layer, [&](TextureScroller& scroller) { scroller.cam = &camera; });
    run(1);
    EXPECT_NEAR(layer.transform().position().x, 10, 1e-5);
    EXPECT_EQ(layer.transform().position().y, -1);
    EXPECT_EQ(layer.transform().position().z, 4);
}

TEST_F(Backdrop, CloudsDriftFourTenthsOfTheirWidthASecondAndHoldInAPause) {
    engine::GameObject& clouds = runtime.createObject("Clouds");
    const auto& renderer = clouds.addComponent<engine::SpriteRenderer>();
    const auto& drift = clouds.addComponent<SimpleScroller>();
    run(600);
    // 600 frames are 10 s, and 10 * 0.4 = 4: the offset keeps growing and is not wrapped back into
    // 0 to 1.
    EXPECT_NEAR(drift.offset, 4.0f, 1e-3);
    EXPECT_EQ(renderer.material.mainTextureOffset, (engine::Vec2{drift.offset, 0}));
    engine::Time::setTimeScale(0);
    // Frames still run at time scale 0, but no game time passes, so the drift must stand.
    run(60);
    EXPECT_NEAR(drift.offset, 4.0f, 1e-3);
}

} // namespace
