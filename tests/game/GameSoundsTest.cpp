#include "game/GameSounds.h"

#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(GameSounds, AreThereAudibleAndTheSameEveryRun) {
    engine::SoundLibrary sounds;
    addGameSounds(sounds);
    EXPECT_EQ(sounds.names(), (std::vector<std::string>{"birdHit", "click", "coin", "coinTick", "explosion",
                                                        "hit", "hit2", "hit3", "land", "lose", "rockHit",
                                                        "throw", "throw2", "throw3", "win"}));
    for (const std::string& name : sounds.names()) {
        SCOPED_TRACE(name);
        const engine::AudioClip& clip = *sounds.sound(name);
        EXPECT_EQ(clip.name(), name);
        EXPECT_GT(clip.length(), 0.02f);
        EXPECT_LE(clip.length(), 2.0f);
        EXPECT_LE(clip.peak(), 1.0f);
        EXPECT_GE(clip.peak(), 0.3f);
    }
    EXPECT_EQ(sounds.sound("nope"), nullptr);

    engine::SoundLibrary again;
    addGameSounds(again);
    EXPECT_TRUE(
        std::ranges::equal(again.sound("explosion")->samples(), sounds.sound("explosion")->samples()));
    EXPECT_THROW(addGameSounds(again), std::invalid_argument) << "names are taken";
}
