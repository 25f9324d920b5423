#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
std::atomic<std::uint64_t> lastClipId{0};
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : clipName(std::move(name)), rate(sampleRate), channelCount(channels), data(std::move(samples)),
      identity(++lastClipId) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("audio clip \"" + clipName + "\": 1 or 2 channels, not " +
                                    std::to_string(channels));
    if (sampleRate <= 0)
        throw std::invalid_argument("audio clip \"" + clipName + "\": the sample rate must be positive");
    if (data.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("audio clip \"" + clipName + "\": samples do not fill whole frames");
}

std::vector<std::int16_t> AudioClip::pcm16() const {
    std::vector<std::int16_t> out(data.size());
    std::transform(data.begin(), data.end(), out.begin(), [](float sample) {
        return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

float AudioClip::peak() const {
    float largest = 0;
    for (float sample : data)
        largest = std::max(largest, std::abs(sample));
    return largest;
}

} // namespace engine
