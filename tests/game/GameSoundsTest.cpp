/*
 * Fills sound libraries with the game's effects and tunes, then checks names, length, loudness and
 * repeatability. Both tests fill two libraries separately and compare samples between them. Asking
 * a clip for samples() is what makes it, so in the second test the order of calls matters:
 * anything about an unmade clip has to be read before that call.
 */
#include "game/GameSounds.h"

#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(GameSounds, AreThereAudibleAndTheSameEveryRun) {
    engine::SoundLibrary sounds;
    addGameSounds(sounds);
    // The comparison includes order, so a new effect's name must go where names() returns it.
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
        // The lower bound catches a clip that exists but is nearly silent.
        EXPECT_GE(clip.peak(), 0.3f);
    }
    EXPECT_EQ(sounds.sound("nope"), nullptr);

    engine::SoundLibrary again;
    addGameSounds(again);
    EXPECT_TRUE(
        std::ranges::equal(again.sound("explosion")->samples(), sounds.sound("explosion")->samples()));
    EXPECT_THROW(addGameSounds(again), std::invalid_argument) << "names are taken";
}

// Sounds and tunes are measured when added and made only when first heard; made in any order they are
// sample for sample what making them in order gives.
TEST(GameSounds, AreMadeWhenFirstHeardAndTheSameInAnyOrder) {
    engine::SoundLibrary inOrder;
    engine::SoundLibrary reversed;
    // Both libraries are filled in the same order; only the order of making differs later.
    for (engine::SoundLibrary* library : {&inOrder, &reversed}) {
        addGameSounds(*library);
        addGameMusic(*library);
    }
    std::vector<std::string> names = inOrder.names();
    for (const std::string& name : names) {
        EXPECT_FALSE(inOrder.sound(name)->made()) << name;
        EXPECT_GT(inOrder.sound(name)->frames(), 0u) << name;
    }
    // The tunes last 9.6 s and 6.4 s, known here before either is made.
    EXPECT_FLOAT_EQ(inOrder.sound("menuTune")->length(), 32 * 0.3f);
    EXPECT_FLOAT_EQ(inOrder.sound("matchTune")->length(), 32 * 0.2f);
    // Makes every clip in forward order before the names are reversed. Without this pass, the
    // comparison below would make these clips in reverse order too and prove nothing.
    for (const std::string& name : names)
        inOrder.sound(name)->samples();
    std::ranges::reverse(names);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const engine::AudioClip& clip = *reversed.sound(name);
        // Read before samples() makes the clip, so the promised count is checked against the real
        // one.
        const std::size_t announced = clip.frames();
        EXPECT_TRUE(std::ranges::equal(clip.samples(), inOrder.sound(name)->samples()));
        EXPECT_EQ(clip.samples().size(), announced);
        EXPECT_TRUE(clip.made());
    }
}
