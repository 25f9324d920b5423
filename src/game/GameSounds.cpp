/*
 * Makes the game's sound effects and music in code and adds them to a sound library as clips that
 * produce their samples on demand. An effect is a recipe that layers noise, tones and plucks from
 * a SoundSynth and levels the result. addAll() runs each recipe once just to learn its length and
 * leaves the audible run to the clip. Music takes another path: play() renders a Tune, whose
 * length follows from its note count and beat.
 */
#include "game/GameSounds.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

using engine::normalized;
using engine::Samples;
using engine::scaled;
using engine::SoundSynth;
using engine::Tone;
using engine::Waveform;

namespace {

// Only the plucked string follows `pitch`; the swish is the same kind of noise for every shot,
// mixed in at 0.3 so that it stays behind the string.
Samples bowShot(SoundSynth& synth, float pitch) {
    const Samples string = synth.pluck({.frequency = pitch, .seconds = 0.45f, .decay = 0.1f});
    const Samples swish = synth.noise({.seconds = 0.2f, .attack = 0.02f, .decay = 0.06f, .lowPass = 1500});
    return normalized(synth.mix(string, swish, 0, 0.3f), 0.85f);
}

// `body` is the low-pass limit of the dull noise, so a smaller value sounds more muffled. `pitch`
// is where the thump starts before it glides down to 45 Hz. The smack is a very short, brighter
// noise that marks the moment of contact.
Samples thud(SoundSynth& synth, float body, float pitch) {
    const Samples dull = synth.noise({.seconds = 0.3f, .attack = 0.002f, .decay = 0.07f, .lowPass = body});
    const Samples thump = synth.tone({.frequency = pitch, .seconds = 0.25f, .glideTo = 45, .decay = 0.06f});
    const Samples smack = synth.noise({.seconds = 0.05f, .attack = 0.001f, .decay = 0.01f, .lowPass = 3000});
    return normalized(synth.mix(synth.mix(dull, thump, 0, 0.8f), smack, 0, 0.3f), 0.9f);
}

// The three layers start together but last differently: the crack is over after 0.15 s, the boom
// sinks from 70 to 28 Hz within 1 s, and the rumble carries the tail to 1.4 s.
Samples explosion(SoundSynth& synth) {
    const Samples rumble = synth.noise({.seconds = 1.4f, .attack = 0.005f, .decay = 0.35f, .lowPass = 600});
    const Samples boom = synth.tone({.frequency = 70, .seconds = 1.0f, .glideTo = 28, .decay = 0.3f});
    const Samples crack = synth.noise({.seconds = 0.15f, .attack = 0.001f, .decay = 0.04f});
    return normalized(synth.mix(synth.mix(rumble, boom, 0, 0.9f), crack, 0, 0.35f), 0.95f);
}

// Both layers last 0.03 s or less and die away within milliseconds, so no pitch lingers.
Samples click(SoundSynth& synth) {
    const Samples tick =
        synth.tone({.frequency = 1800, .seconds = 0.03f, .wave = Waveform::Square, .decay = 0.006f});
    const Samples snap = synth.noise({.seconds = 0.02f, .attack = 0.001f, .decay = 0.004f, .lowPass = 4000});
    return normalized(synth.mix(tick, snap, 0, 0.6f), 0.5f);
}

Samples win(SoundSynth& synth) {
    constexpr float step = 0.11f;
    const std::array notes{
        Tone{.frequency = 523.25f, .seconds = step, .wave = Waveform::Triangle, .decay = 0.15f},
        Tone{.frequency = 659.25f, .seconds = step, .wave = Waveform::Triangle, .decay = 0.15f},
        Tone{.frequency = 783.99f, .seconds = step, .wave = Waveform::Triangle, .decay = 0.15f},
        Tone{.frequency = 1046.5f, .seconds = 0.45f, .wave = Waveform::Triangle, .decay = 0.25f},
    };
    const Samples tune = synth.sequence(notes);
    // The chord's third under the last note, so the jingle ends on a chord.
    const Samples under =
        synth.tone({.frequency = 659.25f, .seconds = 0.45f, .wave = Waveform::Triangle, .decay = 0.25f});
    // 3 * step is 0.33 s, the start of the fourth note. Both last 0.45 s and so end together; with
    // more or fewer notes before the last, the factor 3 has to change too.
    return normalized(synth.mix(tune, under, 3 * step, 0.5f), 0.8f);
}

Samples lose(SoundSynth& synth) {
    // Falls by semitones from G4 to E4, and the last note is held longer while it sags to 300 Hz.
    const std::array notes{
        Tone{.frequency = 392.0f, .seconds = 0.22f, .wave = Waveform::Triangle, .decay = 0.3f},
        Tone{.frequency = 369.99f, .seconds = 0.22f, .wave = Waveform::Triangle, .decay = 0.3f},
        Tone{.frequency = 349.23f, .seconds = 0.22f, .wave = Waveform::Triangle, .decay = 0.3f},
        Tone{
            .frequency = 329.63f, .seconds = 0.6f, .wave = Waveform::Triangle, .glideTo = 300, .decay = 0.4f},
    };
    return normalized(synth.sequence(notes, 0.03f), 0.75f);
}

Samples birdHit(SoundSynth& synth) {
    // Falls a whole octave, from 1400 to 700 Hz, in 0.12 s.
    const Samples squawk = synth.tone(
        {.frequency = 1400, .seconds = 0.12f, .wave = Waveform::Square, .glideTo = 700, .decay = 0.05f});
    const Samples feathers =
        synth.noise({.seconds = 0.1f, .attack = 0.005f, .decay = 0.03f, .lowPass = 2500});
    // The gain given to mix() applies to the second layer, so the squawk is halved beforehand to
    // balance the two.
    return normalized(synth.mix(scaled(squawk, 0.5f), feathers, 0, 0.5f), 0.7f);
}

Samples coin(SoundSynth& synth) {
    // A short note and then a longer one a fourth higher, 987.77 to 1318.5 Hz.
    const std::array notes{
        Tone{.frequency = 987.77f, .seconds = 0.07f, .wave = Waveform::Square},
        Tone{.frequency = 1318.5f, .seconds = 0.25f, .wave = Waveform::Square, .decay = 0.1f},
    };
    return normalized(synth.sequence(notes), 0.6f);
}

// A hard knock with a ring: a point striking stone.
Samples rockHit(SoundSynth& synth) {
    const Samples knock = synth.noise({.seconds = 0.12f, .attack = 0.001f, .decay = 0.02f, .lowPass = 2500});
    const Samples ring =
        synth.tone({.frequency = 1250, .seconds = 0.18f, .wave = Waveform::Triangle, .decay = 0.04f});
    return normalized(synth.mix(knock, ring, 0, 0.35f), 0.7f);
}

// One bar after another of melody notes (0 a rest) over a bass note per bar, every note `beat` seconds;
// the last note rings into the first, so the loop has no seam.
struct Tune {
    // Views and not copies: a clip plays its tune long after it was added, so the arrays must
    // outlive it. Those at namespace scope do.
    std::span<const float> melody;
    std::span<const float> bass;
    float beat;

    // Counts rests as well, since each takes a full beat. It has to agree with the length play()
    // returns, because the clip is given this number before any sample exists.
    std::size_t frames(int sampleRate) const {
        return static_cast<std::size_t>(static_cast<float>(melody.size()) * beat *
                                        static_cast<float>(sampleRate));
    }
};

Samples play(SoundSynth& synth, const Tune& tune) {
    const auto [melody, bass, beat] = tune;
    Samples out;
    for (std::size_t i = 0; i < melody.size(); ++i) {
        // The start comes from the index and not from the notes played so far, so a rest leaves a
        // gap of one beat. Each note lasts 1.6 beats and overlaps the next.
        const float at = static_cast<float>(i) * beat;
        if (melody[i] > 0)
            out = synth.mix(std::move(out),
                            synth.tone({.frequency = melody[i],
                                        .seconds = beat * 1.6f,
                                        .wave = Waveform::Triangle,
                                        .decay = beat * 0.9f}),
                            at, 0.5f);
    }
    // The lower limit of 1 avoids a division by zero when there is no bass. The division drops any
    // remainder: 10 notes over 4 bass notes give bars of 2 and leave the last 2 beats without
    // bass.
    const std::size_t perBar = melody.size() / std::max<std::size_t>(bass.size(), 1);
    for (std::size_t bar = 0; bar < bass.size(); ++bar)
        out = synth.mix(std::move(out),
                        synth.tone({.frequency = bass[bar],
                                    .seconds = beat * static_cast<float>(perBar),
                                    .wave = Waveform::Sine,
                                    .decay = beat * 3}),
                        static_cast<float>(bar * perBar) * beat, 0.6f);
    // Cuts what rings past the last beat, or pads with silence, so the sample count is exactly
    // frames().
    out.resize(tune.frames(synth.sampleRate()), 0.0f);
    return normalized(std::move(out), 0.8f);
}

// Note frequencies, Hz.
constexpr float C4 = 261.63f, D4 = 293.66f, E4 = 329.63f, G4 = 392.0f, A4 = 440.0f, C5 = 523.25f,
                D5 = 587.33f, E5 = 659.25f;
constexpr float C3 = 130.81f, F3 = 174.61f, G3 = 196.0f, A3 = 220.0f, D3 = 146.83f, E3 = 164.81f;

// 32 melody steps over 8 bass notes make bars of 4 beats. Keep the melody a multiple of the bass
// when changing either.
constexpr std::array menuMelody{E4, G4, A4, 0.0f, G4, E4, D4, 0.0f, C4, D4, E4, G4, E4, D4, C4, 0.0f,
                                E4, G4, A4, C5,   A4, G4, E4, 0.0f, D4, E4, G4, E4, D4, C4, C4, 0.0f};
constexpr std::array menuBass{C3, A3, F3, G3, C3, A3, F3, G3};
constexpr std::array matchMelody{A4, C5, D5, E5, D5, C5, A4, G4, A4, C5, D5, C5, A4, G4, E4, 0.0f,
                                 A4, C5, D5, E5, G4, A4, C5, D5, E5, D5, C5, A4, G4, A4, A4, 0.0f};
constexpr std::array matchBass{A3, A3, F3, G3, A3, E3, D3, E3};

using Recipe = Samples (*)(SoundSynth&);

// Each sound is measured at once and made when first heard, from the point of the noise generator where
// making them all in this order would have reached: the same samples, paid for only if played aloud.
void addAll(engine::SoundLibrary& library, std::span<const std::pair<const char*, Recipe>> recipes) {
    // Carries the state of the noise generator from one recipe to the next, so it must be shared
    // by the whole loop.
    SoundSynth measure = SoundSynth::lengthsOnly();
    for (const auto& [name, recipe] : recipes) {
        // Taken before the recipe runs on `measure`, which moves the generator on; taken
        // afterwards, the clip would start with the noise of the next sound.
        SoundSynth from = measure.sounding();
        const std::size_t frames = recipe(measure).size();
        // The clip owns its copy of the synth, since `from` is gone after this pass. The lambda is
        // mutable because making the sound changes that copy.
        library.add(engine::AudioClip{name, measure.sampleRate(), 1, frames,
                                      [from, make = recipe]() mutable { return make(from); }});
    }
}

} // namespace

void addGameMusic(engine::SoundLibrary& library) {
    // Tunes draw no noise, and their length is their bars: nothing to measure.
    SoundSynth synth;
    // The menu tune lasts 32 * 0.3 = 9.6 s and the match tune 32 * 0.2 = 6.4 s.
    for (const auto& [name, tune] : {std::pair{"menuTune", Tune{menuMelody, menuBass, 0.3f}},
                                     std::pair{"matchTune", Tune{matchMelody, matchBass, 0.2f}}})
        library.add(engine::AudioClip{name, synth.sampleRate(), 1, tune.frames(synth.sampleRate()),
                                      [synth, tune = tune]() mutable { return play(synth, tune); }});
}

void addGameSounds(engine::SoundLibrary& library) {
    // The order matters: each recipe that draws noise moves the generator on for those after it,
    // so a new sound at the end leaves the others as they are. The size must match the list,
    // because spare entries would hold null recipes that addAll() would call. The lambdas capture
    // nothing, as they have to convert to plain function pointers.
    const std::array<std::pair<const char*, Recipe>, 15> sounds{{
        {"throw", [](SoundSynth& synth) { return bowShot(synth, 110); }},
        {"throw2", [](SoundSynth& synth) { return bowShot(synth, 98); }},
        {"throw3", [](SoundSynth& synth) { return bowShot(synth, 131); }},
        {"hit", [](SoundSynth& synth) { return thud(synth, 250, 110); }},
        {"hit2", [](SoundSynth& synth) { return thud(synth, 200, 95); }},
        {"hit3", [](SoundSynth& synth) { return thud(synth, 320, 125); }},
        {"explosion", explosion},
        {"click", click},
        {"win", win},
        {"lose", lose},
        {"birdHit", birdHit},
        {"coin", coin},
        {"land", [](SoundSynth& synth) { return thud(synth, 160, 70); }},
        {"rockHit", rockHit},
        {"coinTick",
         [](SoundSynth& synth) {
             // About an octave above the first note of `coin`, and much shorter.
             return normalized(
                 synth.tone(
                     {.frequency = 1975.5f, .seconds = 0.06f, .wave = Waveform::Square, .decay = 0.02f}),
                 0.45f);
         }},
    }};
    addAll(library, sounds);
}
