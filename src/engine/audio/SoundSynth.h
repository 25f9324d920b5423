#pragma once

#include "engine/Random.h"
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Mono samples at the rate of the synth that made them, nominally in [-1, 1].
using Samples = std::vector<float>;

enum class Waveform { Sine, Square, Triangle };

// A plucked string (Karplus-Strong): a burst of noise circulating in a delay line one period long,
// averaged on every pass, so the tone mellows and dies away as a string does.
struct Pluck {
    float frequency = 110; // Hz
    float seconds = 0.5f;
    // Seconds for the level to fall to 1/e, besides the mellowing (which also quietens it a little).
    float decay = 0.15f;
};

// Noise that rises in a straight line and falls away exponentially: hits, explosions, clicks.
struct NoiseBurst {
    float seconds = 0.3f;
    float attack = 0.003f; // seconds from silence to the full level
    float decay = 0.08f;   // seconds after the rise for the level to fall to 1/e
    // Hz above which the noise is damped (a dull thud); 0 leaves it bright.
    float lowPass = 0;
};

struct Tone {
    float frequency = 440; // Hz
    float seconds = 0.2f;
    Waveform wave = Waveform::Sine;
    // Hz reached at the end by an even slide in pitch; 0 holds the pitch.
    float glideTo = 0;
    // Seconds for the level to fall to 1/e; 0 holds the level.
    float decay = 0;
};

// Makes the game's sounds in code. Each shape comes out exactly as long as asked, with a peak of at most
// 1 and its ends faded over a few milliseconds so it starts and stops without a click. The noise comes
// from the synth's own seeded generator, so the sounds are the same on every run and making them draws
// nothing from the game's random numbers.
class SoundSynth {
public:
    explicit SoundSynth(int sampleRate = 22050, std::uint32_t seed = 1);
    // A synth that only works out how long sounds are: every shape comes out silent, at a fraction of the
    // cost, yet exactly as long, and its noise generator moves on exactly as far. So sounding(), called on
    // it before a sound, gives a synth that makes that sound as this synth would had it been sounding all
    // along: sounds can be measured at start and made one by one when first heard.
    static SoundSynth lengthsOnly(int sampleRate = 22050, std::uint32_t seed = 1);
    // A copy that makes real samples, from the same point of the noise generator.
    SoundSynth sounding() const;
    int sampleRate() const { return rate; }

    Samples pluck(const Pluck& string);
    Samples noise(const NoiseBurst& burst);
    Samples tone(const Tone& tone) const;
    // Tones one after another, each `gap` seconds after the end of the last.
    Samples sequence(std::span<const Tone> notes, float gap = 0) const;
    // `layer` added onto `base` from `at` seconds on, scaled by `gain`; as long as the longer of the two.
    // Layers add up, so a mix may want normalized() after it.
    Samples mix(Samples base, const Samples& layer, float at = 0, float gain = 1) const;

    AudioClip clip(std::string name, Samples samples) const;

private:
    std::size_t frames(float seconds) const;
    float white();
    void fadeEnds(Samples& samples) const;

    int rate;
    Random::Generator generator;
    bool silent = false;
};

// Every sample times `gain`.
Samples scaled(Samples samples, float gain);
// Scaled so the largest magnitude is `peak`; silence stays silent.
Samples normalized(Samples samples, float peak);

} // namespace engine
