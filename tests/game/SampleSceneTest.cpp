#include "GameFixture.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"

TEST_F(GameTest, TheSampleSceneSettlesItsCratesAndItsButtonPlaysASound) {
    engine::LogCapture log;
    runtime.loadSceneNow("Sample");
    run(180);
    // The ground's top is at y = -3; a crate of one unit rests with its centre half a unit above it.
    const auto crates = runtime.findObjectsWithTag("crate");
    ASSERT_EQ(crates.size(), 3u);
    for (const engine::GameObject* crate : crates) {
        EXPECT_GT(crate->transform().position().y, -2.6f) << "fell through the ground";
        EXPECT_LT(crate->transform().position().y, -1.0f) << "still in the air";
    }
    EXPECT_TRUE(log.contains("tick 5 at")) << log.text();

    const auto* source = runtime.find("Canvas/SoundButton")->getComponent<engine::AudioSource>();
    EXPECT_FALSE(source->isPlaying());
    click("SoundButton");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(log.contains("sample button: played throw"));
}
