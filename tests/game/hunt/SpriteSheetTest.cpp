/*
 * Checks how a sprite sheet turns elapsed time into a tile, and how the effects built on it play,
 * loop and remove themselves. The first part drives a bare sheet with given times and reads the
 * texture window it sets on a material. The second attaches the effect components to an object and
 * runs frames, often of 1/64 s, because that step is exact in binary and lands on tile changes
 * without rounding.
 */
#include "game/projectiles/SpriteSheet.h"

#include "Configured.h"
#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "game/projectiles/AnimatedAtlas.h"
#include "game/projectiles/ExplosionAtlas.h"
#include "game/projectiles/QuickDestroy.h"

namespace {

// The seconds count from the sheet's start time; the remaining fields are the tile expected then
// and its window in the texture.
struct FrameCase {
    int tileX, tileY;
    float framesPerSecond, seconds;
    int index, uIndex, vIndex;
    engine::Vec2 offset, size;
};

class SpriteSheetFrames : public testing::TestWithParam<FrameCase> {};

TEST_P(SpriteSheetFrames, ShowTheFrameDueAtTheTime) {
    const FrameCase& c = GetParam();
    SpriteSheet sheet{.tileX = c.tileX, .tileY = c.tileY, .framesPerSecond = c.framesPerSecond};
    // A start other than zero shows that the sheet counts from its own start and not from the
    // clock's.
    sheet.startTime = 7;
    sheet.step(7 + c.seconds);
    engine::Material material;
    sheet.show(material);
    // The tile is the whole part of seconds * framesPerSecond, wrapped at the number of tiles: 1.1
    // s at 16 a second is 17.6, so 17, which wraps to 1 on a sheet of 16.
    EXPECT_EQ(sheet.index, c.index);
    EXPECT_EQ(sheet.uIndex, c.uIndex);
    EXPECT_EQ(sheet.vIndex, c.vIndex);
    EXPECT_FLOAT_EQ(material.mainTextureOffset.x, c.offset.x);
    // Rows count from the top while the texture's y grows upwards. Tile 5 of a 4 by 4 sheet is in
    // column 1 of row 1, so its window starts at x 0.25 and y 1 - 0.25 - 0.25 = 0.5.
    EXPECT_FLOAT_EQ(material.mainTextureOffset.y, c.offset.y);
    EXPECT_FLOAT_EQ(material.mainTextureScale.x, c.size.x);
    EXPECT_FLOAT_EQ(material.mainTextureScale.y, c.size.y);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SpriteSheetFrames,
                         testing::Values(FrameCase{4, 4, 16, 0, 0, 0, 0, {0, 0.75f}, {0.25f, 0.25f}},
                                         FrameCase{4, 4, 16, 0.3125f, 5, 1, 1, {0.25f, 0.5f}, {0.25f, 0.25f}},
                                         FrameCase{4, 4, 16, 0.9375f, 15, 3, 3, {0.75f, 0}, {0.25f, 0.25f}},
                                         // The loop starts again after the last frame.
                                         FrameCase{4, 4, 16, 1.1f, 1, 1, 0, {0.25f, 0.75f}, {0.25f, 0.25f}},
                                         FrameCase{1, 1, 16, 3.7f, 0, 0, 0, {0, 0}, {1, 1}},
                                         // A wide sheet: rows of 4, two rows.
                                         FrameCase{4, 2, 8, 0.75f, 6, 2, 1, {0.5f, 0}, {0.25f, 0.5f}}));

class SpriteSheetEffects : public GameTest {
protected:
    // alive() searches for this name, so a test should create one effect at a time.
    engine::GameObject& effect() {
        engine::GameObject& object = runtime.createObject("Effect");
        object.addComponent<engine::SpriteRenderer>();
        object.addComponent<engine::AudioSource>();
        return object;
    }
    ExplosionAtlas& explosion(int tileX, int tileY, bool isCustomSprite = false) {
        // Sheet size and sound are filled in before the component wakes, because the sound already
        // plays when it has been attached.
        return addConfigured<ExplosionAtlas>(effect(), [&](ExplosionAtlas& atlas) {
            atlas.sheet.tileX = tileX;
            atlas.sheet.tileY = tileY;
            atlas.isCustomSprite = isCustomSprite;
            atlas.explosionSfx = stage.sounds().sound("explosion");
        });
    }
    bool alive() const { return runtime.find("Effect") != nullptr; }
};

TEST_F(SpriteSheetEffects, AnExplosionPlaysItsSoundAndGoesAfterItsLastFrame) {
    ExplosionAtlas& atlas = explosion(4, 4);
    EXPECT_TRUE(atlas.getComponent<engine::AudioSource>()->isPlaying());
    auto* renderer = atlas.getComponent<engine::SpriteRenderer>();

    run(20, 1.0 / 64);
    // 20 / 64 s at 16 tiles a second is exactly tile 5, in the second row.
    EXPECT_EQ(atlas.sheet.index, 5);
    EXPECT_FLOAT_EQ(renderer->material.mainTextureOffset.y, 0.5f);
    run(39, 1.0 / 64);
    // 59 frames reach 14.75, so tile 14 shows. The sixtieth reaches 15, the last tile, and the
    // object goes in that same frame, after which renderer must not be used.
    EXPECT_TRUE(alive()) << "frame 14 of 16";
    run(1, 1.0 / 64);
    EXPECT_FALSE(alive()) << "gone at the end of the frame that shows the last frame";
}

TEST_F(SpriteSheetEffects, AnExplosionWhoseFramesComeSlowlyLivesUntilAStepLandsOnItsLastFrame) {
    explosion(4, 4);
    // At 0.15 s a frame the steps show 2, 4, 7, 9, 12, 14, 0, 3, 5, 8, 10, 12 and then 15.
    run(12, 0.15);
    EXPECT_TRUE(alive());
    // A step advances 2.4 tiles, so the first pass jumps from 14 over 15 to 0. The thirteenth step
    // reaches 31.2, tile 15 of the second pass, and that ends the effect.
    run(1, 0.15);
    EXPECT_FALSE(alive());
}

TEST_F(SpriteSheetEffects, AOneFrameExplosionGoesInItsFirstFrame) {
    // With one tile the first is also the last, so the end condition holds at once.
    explosion(1, 1);
    run(1);
    EXPECT_FALSE(alive());
}

TEST_F(SpriteSheetEffects, ACustomSpriteExplosionKeepsItsTextureAndGoesAfterTwoSeconds) {
    ExplosionAtlas& atlas = explosion(4, 4, true);
    EXPECT_TRUE(atlas.getComponent<engine::AudioSource>()->isPlaying());
    const auto* renderer = atlas.getComponent<engine::SpriteRenderer>();
    // 119 frames are 1.98 s, just short of the two seconds; the two frames further down pass them.
    // The 4 by 4 sheet is set but must have no effect on the texture window.
    run(119);
    EXPECT_TRUE(alive());
    EXPECT_EQ(renderer->material.mainTextureScale, engine::Vec2{1});
    EXPECT_EQ(renderer->material.mainTextureOffset, engine::Vec2{0});
    run(2);
    EXPECT_FALSE(alive());
}

TEST_F(SpriteSheetEffects, ALoopingSheetStartsAgainAndStandsStillInAPause) {
    auto& atlas = addConfigured<AnimatedAtlas>(effect(), [](AnimatedAtlas& looping) {
        looping.sheet.tileX = 4;
        looping.sheet.tileY = 4;
    });
    run(70, 1.0 / 64);
    EXPECT_EQ(atlas.sheet.index, 1) << "70 / 64 s is frame 17.5, the second of the next loop";
    EXPECT_FLOAT_EQ(atlas.getComponent<engine::SpriteRenderer>()->material.mainTextureOffset.x, 0.25f);
    // With time stopped the sheet must hold its tile although frames go on.
    engine::Time::setTimeScale(0);
    run(30, 1.0 / 64);
    EXPECT_EQ(atlas.sheet.index, 1);
    // Unlike an explosion, a looping sheet has passed its last tile and still exists.
    EXPECT_TRUE(alive());
}

TEST_F(SpriteSheetEffects, AQuickDestroyGoesItsDelayAfterItsFirstFrame) {
    addConfigured<QuickDestroy>(effect(), [](QuickDestroy& timer) { timer.destroyDelay = 0.5f; });
    // The delay starts in the first frame, so 31 frames are 30 / 64 s of waiting, and the 33rd
    // completes the 32 / 64 s that make 0.5.
    run(31, 1.0 / 64);
    EXPECT_TRUE(alive()) << "0.47 s after its first frame";
    run(2, 1.0 / 64);
    EXPECT_FALSE(alive());
}

} // namespace
