/*
 * Builds sounds as vectors of mono samples: plucks and noise start from the generator's draws,
 * tones from a running phase, and the remaining methods join, layer and scale the results. A
 * silent synth returns zeros but makes the same draws as a sounding one, which keeps their
 * generators in step. The order of pluck() and noise() calls therefore decides the samples each
 * one gets.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// At 22050 Hz this is 88 samples at each end.
constexpr float fadeSeconds = 0.004f;

float peakOf(const Samples& samples) {
    float largest = 0;
    for (float sample : samples)
        largest = std::max(largest, std::abs(sample));
    return largest;
}

// Two one-pole stages: steep enough that a low corner leaves a thud rather than a hiss.
void lowPass(Samples& samples, float cornerHz, int rate) {
    // The share of the distance to the input covered per sample: 1000 Hz at a rate of 22050 gives
    // about 0.25. A corner of 0 would give 0 and so silence, which is why noise() skips the filter
    // then.
    const float coefficient =
        1 - std::exp(-2 * std::numbers::pi_v<float> * cornerHz / static_cast<float>(rate));
    for (int stage = 0; stage < 2; ++stage) {
        float state = 0;
        for (float& sample : samples) {
            state += coefficient * (sample - state);
            sample = state;
        }
    }
}

float wave(Waveform shape, double phase) {
    // Only the fraction of the phase counts, so it may grow without limit. At cycle 0 the sine
    // starts from 0, but the square and the triangle start from 1 and rely on the fade for a quiet
    // start.
    const double cycle = phase - std::floor(phase);
    switch (shape) {
    case Waveform::Square:
        return cycle < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
        return static_cast<float>(4 * std::abs(cycle - 0.5) - 1);
    case Waveform::Sine:
        break;
    }
    return static_cast<float>(std::sin(2 * std::numbers::pi * cycle));
}

} // namespace

SoundSynth::SoundSynth(int sampleRate, std::uint32_t seed) : rate(sampleRate), generator(seed) {}

SoundSynth SoundSynth::lengthsOnly(int sampleRate, std::uint32_t seed) {
    SoundSynth synth{sampleRate, seed};
    synth.silent = true;
    return synth;
}

SoundSynth SoundSynth::sounding() const {
    // The generator is copied too, so draws made by the copy do not move this synth on.
    SoundSynth synth = *this;
    synth.silent = false;
    return synth;
}

std::size_t SoundSynth::frames(float seconds) const {
    // Rounds to the nearest sample, so 0.2 s at 22050 Hz is 4410; a negative time counts as 0.
    return static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * static_cast<float>(rate)));
}

float SoundSynth::white() { return Random::range(generator, -1.0f, 1.0f); }

void SoundSynth::fadeEnds(Samples& samples) const {
    // At most half the length, so the two fades never overlap; an empty sound skips the loop.
    const std::size_t fade = std::min(frames(fadeSeconds), samples.size() / 2);
    for (std::size_t i = 0; i < fade; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}

Samples SoundSynth::pluck(const Pluck& string) {
    // The pitch is rounded to a whole number of samples: 110 Hz at 22050 gives 200, heard as
    // 110.25 Hz. Two is the least that leaves neighbours to average.
    const auto period =
        static_cast<std::size_t>(std::max(2L, std::lround(static_cast<float>(rate) / string.frequency)));
    Samples line(period);
    for (float& sample : line)
        sample = white();
    // Tested only after the burst is drawn, so a silent synth also uses up one draw per sample of
    // the period.
    if (silent)
        return Samples(frames(string.seconds));
    // A mean left in the burst would ring on as an offset and thump at the fades.
    float mean = 0;
    for (float sample : line)
        mean += sample / static_cast<float>(period);
    for (float& sample : line)
        sample -= mean;

    // Each sample goes once round the string per period.
    const float kept =
        std::exp(-static_cast<float>(period) / static_cast<float>(rate) / std::max(string.decay, 1e-4f));
    Samples out(frames(string.seconds));
    // `line` is a ring: each sample is output, then replaced by the damped average of itself and
    // its neighbour for the next pass. With a period of 200 at 22050 Hz and a decay of 0.15 s,
    // `kept` is about 0.94 per pass.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t at = i % period;
        out[i] = line[at];
        line[at] = kept * 0.5f * (line[at] + line[(at + 1) % period]);
    }
    out = normalized(std::move(out), 1);
    fadeEnds(out);
    return out;
}

Samples SoundSynth::noise(const NoiseBurst& burst) {
    Samples out(frames(burst.seconds));
    for (float& sample : out)
        sample = white();
    // The draws above come first here as well; their values are then thrown away.
    if (silent) {
        std::fill(out.begin(), out.end(), 0.0f);
        return out;
    }
    if (burst.lowPass > 0)
        lowPass(out, burst.lowPass, rate);
    // Filtering lowers the level, so the peak is brought back to 1 before the envelope shapes it.
    out = normalized(std::move(out), 1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // With an attack of 0 the first branch is never taken, so nothing is divided by 0.
        out[i] *= t < burst.attack ? t / burst.attack
                                   : std::exp(-(t - burst.attack) / std::max(burst.decay, 1e-4f));
    }
    fadeEnds(out);
    return out;
}

Samples SoundSynth::tone(const Tone& note) const {
    Samples out(frames(note.seconds));
    if (silent)
        return out;
    const double end = note.glideTo > 0 ? note.glideTo : note.frequency;
    // Summed step by step, so the wave stays continuous while the pitch slides. Going from 440 to
    // 880 Hz, the halfway frequency is 440 times the square root of 2, about 622 Hz.
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double along = static_cast<double>(i) / static_cast<double>(out.size());
        const double t = static_cast<double>(i) / rate;
        out[i] =
            wave(note.wave, phase) * (note.decay > 0 ? static_cast<float>(std::exp(-t / note.decay)) : 1.0f);
        // An even slide to the ear is a constant ratio per second.
        phase += note.frequency * std::pow(end / note.frequency, along) / rate;
    }
    fadeEnds(out);
    return out;
}

Samples SoundSynth::sequence(std::span<const Tone> notes, float gap) const {
    Samples out;
    for (const Tone& note : notes) {
        // The gap goes only between notes, not before the first or after the last.
        if (!out.empty())
            out.resize(out.size() + frames(gap), 0.0f);
        const Samples played = tone(note);
        out.insert(out.end(), played.begin(), played.end());
    }
    return out;
}

Samples SoundSynth::mix(Samples base, const Samples& layer, float at, float gain) const {
    const std::size_t offset = frames(at);
    base.resize(std::max(base.size(), offset + layer.size()), 0.0f);
    // A silent synth skips the adding, but the resize above still gives the right length.
    for (std::size_t i = 0; i < layer.size() && !silent; ++i)
        base[offset + i] += gain * layer[i];
    return base;
}

AudioClip SoundSynth::clip(std::string name, Samples samples) const {
    return AudioClip{std::move(name), rate, 1, std::move(samples)};
}

Samples scaled(Samples samples, float gain) {
    for (float& sample : samples)
        sample *= gain;
    return samples;
}

Samples normalized(Samples samples, float peak) {
    const float largest = peakOf(samples);
    return largest > 0 ? scaled(std::move(samples), peak / largest) : samples;
}

} // namespace engine
