#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>

namespace engine {

class Clock;

// Plays nothing, for headless runs and tests, yet answers isPlaying as a device would: a voice plays for
// its clip's length, measured on its run's unscaled clock (Clock::realtimeSinceStartup), so
// it advances with each frame's real delta and not with the time scale. A paused game mutes through the
// listener volume; its clips keep their length. A voice ends on the first frame at or after its end; a
// looping voice plays until stopped.
class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(const Clock& clock) : clock(clock) {}
    void play(VoiceId voice, const AudioClip& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override { endTimes.erase(voice); }
    bool isPlaying(VoiceId voice) const override;
    void setVolume(VoiceId, float) override {}
    void setMasterVolume(float) override {}

private:
    const Clock& clock;
    // Unscaled seconds at which each voice falls silent; infinite for a loop.
    std::map<VoiceId, double> endTimes;
};

} // namespace engine
