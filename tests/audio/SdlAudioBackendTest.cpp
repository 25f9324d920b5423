/*
 * Plays synthesised tones through SDL_mixer and compares what each source reports with what SDL
 * and the mixer report themselves. The first fixture installs an opened backend directly, while
 * the last one goes through a Stage, whose device appears only with the second frame. SDL picks
 * its driver from the environment, so each path sets SDL_AUDIODRIVER before anything opens audio.
 * Sound runs in real time here, so the tests sleep or poll against a deadline instead of counting
 * frames alone.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "AudioTest.h"
#include "engine/Stage.h"
#include "engine/audio/SoundSynth.h"

#include <SDL.h>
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
    // A failed ASSERT here keeps the test body from running, so no test goes on with the backend
    // missing. The installed backend is dropped again by the base fixture's reset().
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto backend = engine::SdlAudioBackend::open();
        ASSERT_TRUE(backend) << "SDL_mixer would not open SDL's dummy device";
        engine::Audio::install(std::move(backend));
    }

    engine::SoundSynth synth;
    // Must stay below synth: members are initialised in the order of declaration, and this one
    // calls synth.
    engine::AudioClip beep = synth.clip("beep", synth.tone({.frequency = 880, .seconds = 0.2f}));
};

TEST_F(SdlAudio, AShortClipStartsAndStopsOnItsOwn) {
    AudioSource& source = makeSource(beep);
    source.play();
    EXPECT_TRUE(source.isPlaying());
    // The clip lasts 0.2 s, so 3 s leaves room for a slow machine. A clip that never ends fails
    // the check below instead of hanging the run.
    const auto giveUp = std::chrono::steady_clock::now() + 3s;
    while (source.isPlaying() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SdlAudio, MoreLoopsThanTheFirstChannelsAllPlayUntilStopped) {
    std::vector<AudioSource*> sources;
    // SDL_mixer starts out with 8 channels, so 20 voices at once need more than it offers by
    // default.
    for (int i = 0; i < 20; ++i) {
        sources.push_back(&makeSource(beep, true));
        sources.back()->play();
    }
    // Longer than the 0.2 s clip: a source that played just once would have ended before the
    // check.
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
    // A volume of -1 asks for the master volume without changing it.
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    engine::AudioListener::setVolume(1);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

// ALSA's own lines about a missing card would bury the game's; one line of the game's says it plays silently.
TEST(SdlAudioWithoutADevice, SaysSoInOneLineOnStandardError) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    // ALSA counts cards from 0, so hw:99 names a card that hardly any machine has.
    setenv("AUDIODEV", "hw:99", 1);
    testing::internal::CaptureStderr();
    auto backend = engine::SdlAudioBackend::open();
    const std::string said = testing::internal::GetCapturedStderr();
    // Both variables go before the skip below, which returns from the test and would leave them
    // set for later ones.
    unsetenv("AUDIODEV");
    unsetenv("SDL_AUDIODRIVER");
    if (backend)
        GTEST_SKIP() << "this machine has a 100th sound card";
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_THAT(said, testing::StartsWith("audio: no sound")) << said;
}

// A window opens its sound device after its first frame is shown; what started before is heard from then.
class SoundBeforeTheDevice : public AudioTest {
protected:
    SoundBeforeTheDevice() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    void addClips(engine::Stage& stage) {
        stage.sounds().add(synth.clip("throw", synth.tone({.frequency = 440, .seconds = 0.3f})));
        stage.sounds().add(synth.clip("hit", synth.tone({.frequency = 660, .seconds = 0.2f})));
    }

    engine::SoundSynth synth;
};

TEST_F(SoundBeforeTheDevice, ATuneStartedOnAwakeAndAnEffectOfTheFirstFramePlayOnceTheDeviceOpens) {
    engine::Stage stage{{.mode = engine::DisplayMode::None}, LONGDRAW_TEST_FIXTURES "/art", true};
    addClips(stage);
    // Made after the stage, so it goes first, as in the game.
    engine::Runtime game{engine::Resources{LONGDRAW_TEST_FIXTURES}, settings};
    // Kept in a variable so that what show() returns lasts as long as the frames below.
    const auto drawers = stage.show(game);
    game.loadSceneNow("Sounds");
    AudioSource& tune = *game.find("bow")->getComponent<AudioSource>();
    AudioSource& effect = *game.find("quiet")->getComponent<AudioSource>();
    effect.play();
    game.frame(1.0 / 60);
    // SDL_WasInit gives back the bits of the subsystems that are running, so 0 means audio has not
    // been started.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no device before the first frame is shown";

    game.frame(1.0 / 60);
    ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device opens with the second frame";
    // Channel -1 counts the playing channels of the whole mixer, here the tune and the effect.
    EXPECT_EQ(Mix_Playing(-1), 2) << "both voices moved to the device";
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_TRUE(effect.isPlaying());

    // The effect ends on its own on the device, a fifth of a second long; the tune loops on.
    const auto giveUp = std::chrono::steady_clock::now() + 3s;
    // Frames keep running while the device plays in real time, so the game's side goes on being
    // updated during the wait.
    while (effect.isPlaying() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(10ms);
        game.frame(0.01);
    }
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1);
    tune.stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SoundBeforeTheDevice, AStageWithoutSoundStaysSilent) {
    engine::Stage stage{{.mode = engine::DisplayMode::None}, LONGDRAW_TEST_FIXTURES "/art", false};
    addClips(stage);
    engine::Runtime game{engine::Resources{LONGDRAW_TEST_FIXTURES}, settings};
    const auto drawers = stage.show(game);
    game.loadSceneNow("Sounds");
    // Well past the second frame, the one that opens the device when the stage has sound.
    for (int i = 0; i < 5; ++i)
        game.frame(1.0 / 60);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(game.find("bow")->getComponent<AudioSource>()->isPlaying()) << "still timed, silently";
}
