#include "engine/audio/NullAudioBackend.h"

#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"

#include <limits>

namespace engine {

namespace {
double now() { return Runtime::current().clock().realtimeSinceStartup(); }
} // namespace

void NullAudioBackend::play(VoiceId voice, const AudioClip& clip, float, bool loop) {
    const double start = now();
    std::erase_if(endTimes, [start](const auto& entry) { return entry.second <= start; });
    endTimes[voice] = loop ? std::numeric_limits<double>::infinity() : start + clip.length();
}

bool NullAudioBackend::isPlaying(VoiceId voice) const {
    const auto found = endTimes.find(voice);
    return found != endTimes.end() && now() < found->second;
}

} // namespace engine
