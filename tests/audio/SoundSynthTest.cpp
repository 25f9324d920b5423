/*
 * Measures the synthesised samples instead of comparing them with stored sounds: length, peak,
 * loudness, quiet ends, pitch by self-likeness and dullness by counting sign changes. The tables
 * hold functions that take a synth, so each case can start from a fresh one and does not depend on
 * the cases before it. The last two tests cover a synth that only measures, whose noise must still
 * move on as if it had sounded, and clips whose samples come from a recipe run on demand.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using engine::NoiseBurst;
using engine::Samples;
using engine::SoundSynth;
using engine::Tone;
using engine::Waveform;

namespace {

// The root of the mean square: a steady sine of peak 1 gives about 0.71. The span must not be
// empty, since the sum is divided by its size.
float rms(std::span<const float> samples) {
    double sum = 0;
    for (float sample : samples)
        sum += sample * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// Counts neighbours that differ in being below zero. Zero itself counts as not negative, so -0.1,
// 0, 0.1 is one crossing and 0.1, 0, 0.1 is none.
int zeroCrossings(const Samples& samples) {
    int count = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        count += (samples[i - 1] < 0) != (samples[i] < 0);
    return count;
}

// The shortest lag at which the sound nearly repeats itself, in samples.
int period(const Samples& samples, int shortest, int longest) {
    // The same window serves every lag, so that the sums can be compared, and i + lag stays inside
    // the samples. There must be more samples than the longest lag, or the unsigned subtraction
    // wraps.
    const std::size_t window = samples.size() - static_cast<std::size_t>(longest);
    std::vector<double> likeness(static_cast<std::size_t>(longest) + 1);
    for (int lag = shortest; lag <= longest; ++lag)
        for (std::size_t i = 0; i < window; ++i)
            likeness[static_cast<std::size_t>(lag)] +=
                samples[i] * samples[i + static_cast<std::size_t>(lag)];
    // The first peak nearly as high as the highest: later ones are its multiples.
    const double best = *std::max_element(likeness.begin(), likeness.end());
    // The shortest lag must lie beyond the first stretch, where a smooth wave still resembles
    // itself: a sine shifted by a twentieth of its period scores about 0.95 of the full likeness
    // and would be taken at once.
    std::size_t lag = static_cast<std::size_t>(shortest);
    while (likeness[lag] < 0.9 * best)
        ++lag;
    // The loop above may stop on the slope of the peak, so this one climbs to its top. The size
    // check keeps lag + 1 inside the vector.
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
             // Three notes of 0.1 s and the two gaps of 0.05 s between them make 0.4 s; no gap
             // follows the last.
             const Tone notes[] = {{.seconds = 0.1f}, {.seconds = 0.1f}, {.seconds = 0.1f}};
             return s.sequence(notes, 0.05f);
         },
         0.4f},
        {"a layer late in a mix",
         [](SoundSynth& s) {
             // The second tone starts at 0.3 s, after the first has ended at 0.2 s, and runs to
             // 0.5 s.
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
        // The peak alone could come from a single spike in near silence, so the loudness of the
        // whole clip is checked as well.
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
        // Samples per second over samples per period. The period is a whole number of samples, so
        // near 100 samples one step changes the pitch by 1 %, which the 2 % tolerance allows for.
        // The lags from 10 to 500 must contain the period looked for.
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
    // Gives a view into the samples, which must outlive it. Times are cut down to whole samples,
    // and both have to lie within the sound.
    const auto slice = [&](const Samples& s, float from, float to) {
        const auto at = [&](float t) {
            return s.begin() + static_cast<long>(t * static_cast<float>(synth.sampleRate()));
        };
        return std::span<const float>{at(from), at(to)};
    };
    // The first 2 ms lie inside the 10 ms attack and are compared with the 10 ms that follow it.
    // The tail from 0.3 s, long after the 0.05 s decay, must have less than a twentieth of that
    // loudness.
    EXPECT_LT(rms(slice(bright, 0, 0.002f)), rms(slice(bright, 0.01f, 0.02f))) << "rises";
    EXPECT_LT(rms(slice(bright, 0.3f, 0.4f)), 0.05f * rms(slice(bright, 0.01f, 0.02f))) << "falls";
    EXPECT_LT(zeroCrossings(dull) * 4, zeroCrossings(bright));
}

// A synth that only measures gives every shape its real length in silence, and a sounding copy taken at any
// point makes what the sounding synth would have made there, noise included.
TEST(SoundSynth, MeasuringGivesTheLengthsAndASoundingCopyCarriesOnTheSameNoise) {
    // Picks a shape by number, so that different synths can be taken through the same calls in the
    // same order. Noise comes up in shapes 1 to 3, so a copy taken at any point still has some to
    // get wrong.
    const auto shape = [](SoundSynth& s, int i) {
        switch (i) {
        case 0:
            return s.pluck({.frequency = 98, .seconds = 0.3f});
        case 1:
            return s.noise({.seconds = 0.2f, .lowPass = 800});
        case 2:
            return s.mix(s.tone({.frequency = 300, .seconds = 0.1f}), s.noise({.seconds = 0.05f}), 0.08f);
        default:
            return s.noise({.seconds = 0.1f});
        }
    };
    constexpr int shapes = 4;
    SoundSynth real;
    std::vector<Samples> expected;
    for (int i = 0; i < shapes; ++i)
        expected.push_back(shape(real, i));
    // Shapes before this number are only measured, the rest sound. At 2, shapes 0 and 1 are
    // measured, and 2 and 3 must equal what the real synth made after sounding its own 0 and 1.
    for (int from = 0; from < shapes; ++from) {
        SCOPED_TRACE(from);
        SoundSynth measure = SoundSynth::lengthsOnly();
        for (int i = 0; i < from; ++i) {
            const Samples measured = shape(measure, i);
            EXPECT_EQ(measured.size(), expected[static_cast<std::size_t>(i)].size());
            EXPECT_TRUE(std::ranges::all_of(measured, [](float sample) { return sample == 0; }));
        }
        SoundSynth sounding = measure.sounding();
        // Compared sample for sample: noise from another point would sound alike but differ here.
        for (int i = from; i < shapes; ++i)
            EXPECT_EQ(shape(sounding, i), expected[static_cast<std::size_t>(i)]) << "shape " << i;
    }
}

TEST(AudioClip, ARecipeRunsOnceWhenFirstReadAndMustMakeTheLengthItAnnounced) {
    int runs = 0;
    // Three frames on two channels, so the recipe owes six samples. The length follows from the
    // announced frames, without running it.
    const engine::AudioClip clip{"beep", 8000, 2, 3, [&runs] {
                                     ++runs;
                                     return std::vector<float>{0.5f, -0.5f, 1.5f, 0, 0, 0.25f};
                                 }};
    EXPECT_EQ(clip.length(), 3.0f / 8000);
    EXPECT_EQ(runs, 0);
    // The first read, which runs the recipe. The peak keeps the 1.5 as it is, while the 16-bit
    // form below has to clamp it.
    EXPECT_EQ(clip.peak(), 1.5f);
    EXPECT_EQ(clip.pcm16()[2], 32767) << "clamped";
    EXPECT_EQ(clip.samples().size(), 6u);
    EXPECT_EQ(runs, 1);

    // Announces four frames on one channel but makes three samples. Building the clip does not
    // throw; reading it does.
    const engine::AudioClip wrong{"short", 8000, 1, 4, [] { return std::vector<float>(3); }};
    EXPECT_THROW(wrong.samples(), std::logic_error);
}
