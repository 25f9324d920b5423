#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: samples in [-1, 1] at a sample rate, mono or stereo (interleaved left, right).
// A clip never changes once made. Its id is unique in the process (copies keep it, since they hold the
// same sound), so a backend may key its own converted form of the clip by it. Copies share the samples
// (made once, by whichever copy reads them first), so a copy costs no more than its name.
class AudioClip {
public:
    // Makes the samples for a clip on first use.
    using Recipe = std::function<std::vector<float>()>;

    // Throws std::invalid_argument unless `channels` is 1 or 2, `sampleRate` (Hz) is positive and the
    // samples fill whole frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // A clip `frames` long whose samples `recipe` makes the first time anything reads them, so a run that
    // never plays it aloud pays nothing for it; its length is known at once. Throws as above, and
    // std::logic_error when the recipe's samples turn out another length.
    AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, Recipe recipe);

    const std::string& name() const { return clipName; }
    int sampleRate() const { return rate; }
    int channels() const { return channelCount; }
    // Samples per channel.
    std::size_t frames() const { return frameCount; }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / rate); }
    std::span<const float> samples() const;
    // The samples as signed 16-bit values, anything beyond [-1, 1] clamped.
    std::vector<std::int16_t> pcm16() const;
    // The largest magnitude of any sample.
    float peak() const;
    std::uint64_t id() const { return identity; }
    // False until the samples of a clip made from a recipe have been read.
    bool made() const { return !sampleData->recipe; }

private:
    struct Samples {
        std::vector<float> values;
        // Until the samples are made; empty after.
        Recipe recipe;
    };
    const std::vector<float>& data() const;

    std::string clipName;
    int rate;
    int channelCount;
    std::size_t frameCount;
    std::shared_ptr<Samples> sampleData;
    std::uint64_t identity;
};

} // namespace engine
