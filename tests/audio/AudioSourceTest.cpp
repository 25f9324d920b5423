/*
 * Checks when a source counts as playing, what silences it, how the listener volume reaches a
 * backend and how a scene's sources get their clips by name. Tests without a backend of their own
 * run on the null one from the fixture, where the clip's length and the unscaled clock decide the
 * end. The others install a recording backend and read its set of voices or its master volume. An
 * installed backend belongs to the global audio state, so a test keeps only a reference to it, and
 * the fixture's reset puts the null one back.
 */
#include "AudioTest.h"
#include "engine/AssetLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundSynth.h"

#include <functional>
#include <set>

using engine::AudioClip;
using engine::AudioSource;
using engine::VoiceId;

namespace {

// Silence of an exact length: 1000 frames a second.
AudioClip silence(float seconds) {
    // At this rate 0.1 s is 100 samples, and with one channel samples and frames are the same
    // number.
    return AudioClip{"silence", 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000))};
}

// Remembers what it was told; its voices play until stopped.
class RecordingBackend : public engine::AudioBackend {
public:
    // A voice is in the set from play() to stop(). The loop flag is ignored, so even a clip that
    // does not loop never ends by itself here.
    void play(VoiceId voice, const AudioClip&, float, bool) override { voices.insert(voice); }
    void stop(VoiceId voice) override { voices.erase(voice); }
    bool isPlaying(VoiceId voice) const override { return voices.contains(voice); }
    void setVolume(VoiceId, float) override {}
    void setMasterVolume(float volume) override { master = volume; }

    std::set<VoiceId> voices;
    // Outside the volumes the tests set, so a backend that was never told one cannot pass for one
    // that was.
    float master = -1;
};

class SoundsOnly : public engine::AssetLibrary {
public:
    explicit SoundsOnly(const engine::SoundLibrary& sounds) : sounds(sounds) {}
    engine::Texture* texture(std::string_view) override { return nullptr; }
    AudioClip* sound(std::string_view name) override { return sounds.sound(name); }

private:
    // Held by reference, so the library must outlive this object.
    const engine::SoundLibrary& sounds;
};

} // namespace

TEST_F(AudioTest, WithoutADevicePlayingLastsTheClipOnTheUnscaledClock) {
    struct Case {
        const char* what;
        bool loop;
        float timeScale;
        int frames; // of 0.01 s after play()
        bool playing;
    } cases[] = {
        {"just before the end", false, 1, 9, true},
        {"just after the end", false, 1, 11, false},
        {"a paused game keeps the length", false, 0, 11, false},
        {"a loop goes on", true, 1, 100, true},
    };
    // With frames of 0.01 s, 9 frames reach 0.09 s and 11 reach 0.11 s. The cases keep clear of
    // 10, where rounding would decide.
    AudioClip clip = silence(0.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before play(), so at scale 0 the game stands still for the whole clip and only
        // unscaled time can end it.
        runtime.clock().setTimeScale(c.timeScale);
        AudioSource& source = makeSource(clip, c.loop);
        source.play();
        EXPECT_TRUE(source.isPlaying());
        run(c.frames, 0.01);
        EXPECT_EQ(source.isPlaying(), c.playing);
    }
}

TEST_F(AudioTest, PlayWhilePlayingRestartsAndANewClipWaitsForIt) {
    AudioClip first = silence(0.1f);
    AudioClip second = silence(0.1f);
    AudioSource& source = makeSource(first);
    source.play();
    run(6, 0.01);
    source.clip = &second;
    EXPECT_TRUE(source.isPlaying()) << "assigning a clip leaves the sound playing";
    // The restart at 0.06 s moves the end from 0.1 s to 0.16 s: nine more frames reach 0.15 s and
    // two more 0.17 s. Both clips are equally long, so only the restart explains the later end.
    source.play();
    run(9, 0.01);
    EXPECT_TRUE(source.isPlaying()) << "started again at 0.06 s, so not over at 0.15 s";
    run(2, 0.01);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, StoppingSwitchingOffOrDestroyingSilencesTheSource) {
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> act;
    } cases[] = {
        {"stop", [](AudioSource& source) { source.stop(); }},
        {"component off", [](AudioSource& source) { source.setEnabled(false); }},
        {"object off", [](AudioSource& source) { source.gameObject().setActive(false); }},
        {"destroyed", [](AudioSource& source) { engine::destroy(source.gameObject()); }},
    };
    auto owned = std::make_unique<RecordingBackend>();
    // Taken before the move, because the pointer is empty once install() has been given the
    // backend.
    const RecordingBackend& backend = *owned;
    engine::Audio::install(std::move(owned));
    AudioClip clip = silence(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A loop, so that nothing but the act under test can end the voice.
        AudioSource& source = makeSource(clip, true);
        source.play();
        ASSERT_EQ(backend.voices.size(), 1u);
        c.act(source);
        // A frame passes before the check because an object's removal takes effect only at the end
        // of one.
        run(1);
        EXPECT_TRUE(backend.voices.empty());
    }
    AudioSource& off = makeSource(clip);
    off.setEnabled(false);
    off.play();
    EXPECT_TRUE(backend.voices.empty()) << "a switched-off source does not start";
}

TEST_F(AudioTest, TheListenerVolumeReachesTheBackendNowAndOneInstalledLater) {
    auto owned = std::make_unique<RecordingBackend>();
    const RecordingBackend& first = *owned;
    engine::Audio::install(std::move(owned));
    // The fixture left the listener at 1, and installing alone must hand that on, since nothing
    // has called setVolume() in this test yet.
    EXPECT_EQ(first.master, 1);
    engine::AudioListener::setVolume(0);
    EXPECT_EQ(first.master, 0);

    owned = std::make_unique<RecordingBackend>();
    const RecordingBackend& second = *owned;
    engine::Audio::install(std::move(owned));
    EXPECT_EQ(second.master, 0) << "a backend installed while muted starts muted";
}

TEST_F(AudioTest, ASceneNamesItsClipsFromTheSoundLibrary) {
    engine::SoundLibrary sounds;
    const engine::SoundSynth synth;
    for (const char* name : {"throw", "hit"})
        sounds.add(synth.clip(name, synth.tone({.frequency = 440, .seconds = 0.3f})));
    SoundsOnly assets{sounds};
    runtime.setAssetLibrary(&assets);
    // Clips and library are in place by now because the sources find their clips during the load:
    // the checks below run before any frame.
    runtime.loadSceneNow("Sounds");

    engine::GameObject& bow = *runtime.find("bow");
    AudioSource& looping = *bow.getComponent<AudioSource>();
    EXPECT_EQ(looping.clip, sounds.sound("throw"));
    EXPECT_FLOAT_EQ(looping.volume(), 0.5f);
    EXPECT_TRUE(looping.isPlaying()) << "plays on awake";
    // Far longer than the 0.3 s clip, so only a loop can still be playing.
    run(100);
    EXPECT_TRUE(looping.isPlaying()) << "loops";
    // No frame runs between these switches and their checks, so the sound has to stop and start
    // inside setActive().
    bow.setActive(false);
    EXPECT_FALSE(looping.isPlaying());
    bow.setActive(true);
    EXPECT_TRUE(looping.isPlaying()) << "plays again when switched back on";

    AudioSource& quiet = *runtime.find("quiet")->getComponent<AudioSource>();
    EXPECT_EQ(quiet.clip, sounds.sound("hit"));
    EXPECT_FALSE(quiet.isPlaying());
}
