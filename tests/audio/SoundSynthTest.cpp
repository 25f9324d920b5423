#include "engine/audio/SoundSynth.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using engine::NoiseBurst;
using engine::Samples;
using engine::SoundSynth;
using engine::Tone;
using engine::Waveform;

namespace {

float rms(std::span<const float> samples) {
    double sum = 0;
    for (float sample : samples)
        sum += sample * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

int zeroCrossings(const Samples& samples) {
    int count = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        count += (samples[i - 1] < 0) != (samples[i] < 0);
    return count;
}

// The shortest lag at which the sound nearly repeats itself, in samples.
int period(const Samples& samples, int shortest, int longest) {
    const std::size_t window = samples.size() - static_cast<std::size_t>(longest);
    std::vector<double> likeness(static_cast<std::size_t>(longest) + 1);
    for (int lag = shortest; lag <= longest; ++lag)
        for (std::size_t i = 0; i < window; ++i)
            likeness[static_cast<std::size_t>(lag)] +=
                samples[i] * samples[i + static_cast<std::size_t>(lag)];
    // The first peak nearly as high as the highest: later ones are its multiples.
    const double best = *std::max_element(likeness.begin(), likeness.end());
    std::size_t lag = static_cast<std::size_t>(shortest);
    while (likeness[lag] < 0.9 * best)
        ++lag;
    while (lag < likeness.size() - 1 && likeness[lag + 1] > likeness[lag])
        ++lag;
    return static_cast<int>(lag);
}

} // namespace

TEST(SoundSynth, ShapesComeOutAsLongAsAskedAudibleAndUnclipped) {
    struct Case {
        const char* what;
        std::function<Samples(SoundSynth&)> make;
        float seconds;
    } cases[] = {
        {"pluck", [](SoundSynth& s) { return s.pluck({.frequency = 110, .seconds = 0.5f}); }, 0.5f},
        {"bright noise", [](SoundSynth& s) { return s.noise({.seconds = 0.3f}); }, 0.3f},
        {"dull noise", [](SoundSynth& s) { return s.noise({.seconds = 0.3f, .lowPass = 200}); }, 0.3f},
        {"sine", [](SoundSynth& s) { return s.tone({.frequency = 440, .seconds = 0.2f}); }, 0.2f},
        {"gliding square",
         [](SoundSynth& s) {
             return s.tone({.frequency = 1400, .seconds = 0.12f, .wave = Waveform::Square, .glideTo = 700});
         },
         0.12f},
        {"three notes with gaps",
         [](SoundSynth& s) {
             const Tone notes[] = {{.seconds = 0.1f}, {.seconds = 0.1f}, {.seconds = 0.1f}};
             return s.sequence(notes, 0.05f);
         },
         0.4f},
        {"a layer late in a mix",
         [](SoundSynth& s) {
             return engine::normalized(s.mix(s.tone({.seconds = 0.2f}), s.tone({.seconds = 0.2f}), 0.3f),
                                       0.9f);
         },
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundSynth synth;
        const engine::AudioClip clip = synth.clip(c.what, c.make(synth));
        // Each piece rounds to whole samples.
        EXPECT_NEAR(clip.length(), c.seconds, 2.0 / synth.sampleRate());
        EXPECT_LE(clip.peak(), 1.0f);
        EXPECT_GE(clip.peak(), 0.5f);
        EXPECT_GT(rms(clip.samples()), 0.05f);
        // Faded ends start and stop without a click.
        EXPECT_LT(std::abs(clip.samples().front()), 0.01f);
        EXPECT_LT(std::abs(clip.samples().back()), 0.05f);
    }
}

TEST(SoundSynth, PitchedShapesSoundAtTheAskedFrequency) {
    struct Case {
        const char* what;
        std::function<Samples(SoundSynth&)> make;
        float frequency;
    } cases[] = {
        {"pluck", [](SoundSynth& s) { return s.pluck({.frequency = 220, .seconds = 0.3f}); }, 220},
        {"sine", [](SoundSynth& s) { return s.tone({.frequency = 440, .seconds = 0.3f}); }, 440},
        {"triangle",
         [](SoundSynth& s) {
             return s.tone({.frequency = 330, .seconds = 0.3f, .wave = Waveform::Triangle});
         },
         330},
        {"square",
         [](SoundSynth& s) { return s.tone({.frequency = 150, .seconds = 0.3f, .wave = Waveform::Square}); },
         150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundSynth synth;
        const float heard =
            static_cast<float>(synth.sampleRate()) / static_cast<float>(period(c.make(synth), 10, 500));
        EXPECT_NEAR(heard, c.frequency, c.frequency * 0.02f);
    }
}

TEST(SoundSynth, ANoiseBurstRisesFallsAndTheLowPassDullsIt) {
    SoundSynth synth;
    const NoiseBurst burst{.seconds = 0.4f, .attack = 0.01f, .decay = 0.05f};
    const Samples bright = synth.noise(burst);
    NoiseBurst dullBurst = burst;
    dullBurst.lowPass = 300;
    const Samples dull = synth.noise(dullBurst);
    const auto slice = [&](const Samples& s, float from, float to) {
        const auto at = [&](float t) {
            return s.begin() + static_cast<long>(t * static_cast<float>(synth.sampleRate()));
        };
        return std::span<const float>{at(from), at(to)};
    };
    EXPECT_LT(rms(slice(bright, 0, 0.002f)), rms(slice(bright, 0.01f, 0.02f))) << "rises";
    EXPECT_LT(rms(slice(bright, 0.3f, 0.4f)), 0.05f * rms(slice(bright, 0.01f, 0.02f))) << "falls";
    EXPECT_LT(zeroCrossings(dull) * 4, zeroCrossings(bright));
}
