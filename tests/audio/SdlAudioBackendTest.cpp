/*
 * Drives the SDL_mixer backend through the engine's own sources and checks that a clip ends, that
 * many loops sound together and that the listener volume becomes the mixer's. The fixture opens a
 * new backend for each of its tests, on top of the base fixture's reset. Sound passes in real time
 * here, so the tests sleep instead of running frames. The last test stands outside the fixture,
 * asks for a card that should not exist and reads what is printed.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "AudioTest.h"
#include "engine/audio/SoundSynth.h"

#include <SDL_mixer.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

using engine::AudioSource;
using namespace std::chrono_literals;

// Through SDL_mixer on SDL's dummy driver, which consumes sound in real time without a device.
class SdlAudio : public AudioTest {
protected:
    void SetUp() override {
        // SDL reads the variable when it opens its audio, so it has to be set before open().
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto backend = engine::SdlAudioBackend::open();
        ASSERT_TRUE(backend) << "SDL_mixer would not open SDL's dummy device";
        engine::Audio::install(std::move(backend));
    }

    engine::SoundSynth synth;
    engine::AudioClip beep = synth.clip("beep", synth.tone({.frequency = 880, .seconds = 0.2f}));
};

TEST_F(SdlAudio, AShortClipStartsAndStopsOnItsOwn) {
    AudioSource& source = makeSource(beep);
    source.play();
    EXPECT_TRUE(source.isPlaying());
    // The clip lasts 0.2 s; the limit turns a sound that never ends into a failed check instead of
    // a hang.
    const auto giveUp = std::chrono::steady_clock::now() + 3s;
    while (source.isPlaying() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SdlAudio, MoreLoopsThanTheFirstChannelsAllPlayUntilStopped) {
    std::vector<AudioSource*> sources;
    // SDL_mixer starts with 8 channels, so 20 loops need more than it offers at first.
    for (int i = 0; i < 20; ++i) {
        sources.push_back(&makeSource(beep, true));
        sources.back()->play();
    }
    // Longer than the 0.2 s clip, so a voice that did not loop would be over.
    std::this_thread::sleep_for(300ms);
    for (AudioSource* source : sources)
        EXPECT_TRUE(source->isPlaying());
    for (AudioSource* source : sources)
        source->stop();
    for (AudioSource* source : sources)
        EXPECT_FALSE(source->isPlaying());
}

TEST_F(SdlAudio, TheListenerVolumeIsTheMixersMasterVolume) {
    engine::AudioListener::setVolume(0);
    // Asking with -1 reads the volume without changing it.
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    engine::AudioListener::setVolume(1);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

// ALSA's own lines about a missing card would bury the game's; one line of the game's says it plays silently.
TEST(SdlAudioWithoutADevice, SaysSoInOneLineOnStandardError) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:99", 1);
    testing::internal::CaptureStderr();
    auto backend = engine::SdlAudioBackend::open();
    const std::string said = testing::internal::GetCapturedStderr();
    // Cleared before the skip or a check can leave the test, so later tests do not inherit them.
    unsetenv("AUDIODEV");
    unsetenv("SDL_AUDIODRIVER");
    if (backend)
        GTEST_SKIP() << "this machine has a 100th sound card";
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_THAT(said, testing::StartsWith("audio: no sound")) << said;
}
