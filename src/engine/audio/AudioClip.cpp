/*
 * Holds a sound's samples, either given at once or made by a recipe on first read. Both
 * constructors reject a bad format; sample reads then go through data(), which runs a pending
 * recipe and stores the result in a block that copies of the clip share.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
std::atomic<std::uint64_t> lastClipId{0};

void checkFormat(const std::string& name, int sampleRate, int channels) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("audio clip \"" + name + "\": 1 or 2 channels, not " +
                                    std::to_string(channels));
    if (sampleRate <= 0)
        throw std::invalid_argument("audio clip \"" + name + "\": the sample rate must be positive");
}
} // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : clipName(std::move(name)), rate(sampleRate), channelCount(channels),
      sampleData(std::make_shared<Samples>(Samples{std::move(samples), nullptr})), identity(++lastClipId) {
    // Must come before the modulo and division below, which a channel count of 0 would break.
    checkFormat(clipName, sampleRate, channels);
    if (sampleData->values.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("audio clip \"" + clipName + "\": samples do not fill whole frames");
    frameCount = sampleData->values.size() / static_cast<std::size_t>(channels);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, Recipe make)
    : clipName(std::move(name)), rate(sampleRate), channelCount(channels), frameCount(frames),
      sampleData(std::make_shared<Samples>(Samples{{}, std::move(make)})), identity(++lastClipId) {
    checkFormat(clipName, sampleRate, channels);
    // An empty recipe is how data() tells that the samples are already made, so it is refused
    // here.
    if (!sampleData->recipe)
        throw std::invalid_argument("audio clip \"" + clipName + "\": no recipe for its samples");
}

const std::vector<float>& AudioClip::data() const {
    Samples& shared = *sampleData;
    if (shared.recipe) {
        std::vector<float> made = shared.recipe();
        // Two channels and 100 frames need 200 values. On a mismatch the recipe stays in place, so
        // the next read runs it again.
        if (made.size() != frameCount * static_cast<std::size_t>(channelCount))
            throw std::logic_error("audio clip \"" + clipName + "\": made " + std::to_string(made.size()) +
                                   " samples where " + std::to_string(frameCount) + " frames were announced");
        shared.values = std::move(made);
        // Marks the samples as made for every copy and releases what the recipe captured.
        shared.recipe = nullptr;
    }
    return shared.values;
}

std::span<const float> AudioClip::samples() const { return data(); }

std::vector<std::int16_t> AudioClip::pcm16() const {
    const std::vector<float>& values = data();
    std::vector<std::int16_t> out(values.size());
    std::transform(values.begin(), values.end(), out.begin(), [](float sample) {
        // Scaling by 32767 on both sides stays in range: 1.5 clamps to 32767, -1 gives -32767 and
        // 0.5 rounds to 16384.
        return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

float AudioClip::peak() const {
    float largest = 0;
    for (float sample : data())
        largest = std::max(largest, std::abs(sample));
    return largest;
}

} // namespace engine
