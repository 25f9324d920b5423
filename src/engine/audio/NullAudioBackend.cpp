/*
 * Simulates playback by storing each voice's end time and comparing it with the clock.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/Clock.h"
#include "engine/audio/AudioClip.h"

#include <limits>

namespace engine {

void NullAudioBackend::play(VoiceId voice, const AudioClip& clip, float, bool loop) {
    const double start = clock.realtimeSinceStartup();
    // Drops ended voices so the map does not grow with every sound; an infinite end is never
    // reached, so loops stay.
    std::erase_if(endTimes, [start](const auto& entry) { return entry.second <= start; });
    endTimes[voice] = loop ? std::numeric_limits<double>::infinity() : start + clip.length();
}

bool NullAudioBackend::isPlaying(VoiceId voice) const {
    const auto found = endTimes.find(voice);
    return found != endTimes.end() && clock.realtimeSinceStartup() < found->second;
}

} // namespace engine
