#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: samples in [-1, 1] at a sample rate, mono or stereo (interleaved left, right).
// A clip never changes once made. Its id is unique in the process (copies keep it, since they hold the
// same sound), so a backend may key its own converted form of the clip by it.
class AudioClip {
public:
    // Throws std::invalid_argument unless `channels` is 1 or 2, `sampleRate` (Hz) is positive and the
    // samples fill whole frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& name() const { return clipName; }
    int sampleRate() const { return rate; }
    int channels() const { return channelCount; }
    // Samples per channel.
    std::size_t frames() const { return data.size() / static_cast<std::size_t>(channelCount); }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / rate); }
    std::span<const float> samples() const { return data; }
    // The samples as signed 16-bit values, anything beyond [-1, 1] clamped.
    std::vector<std::int16_t> pcm16() const;
    // The largest magnitude of any sample.
    float peak() const;
    std::uint64_t id() const { return identity; }

private:
    std::string clipName;
    int rate;
    int channelCount;
    std::vector<float> data;
    std::uint64_t identity;
};

} // namespace engine
