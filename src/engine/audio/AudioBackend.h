#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

// One playback of a clip, named by the id Audio::newVoice() handed out; 0 is none. Ids are never reused in
// a process, so a voice that has ended, or that an earlier backend started, reports not playing.
using VoiceId = std::uint64_t;

// Where sounds are heard: a sound device, or nothing at all. All calls come from the main thread.
// Volumes are 0..1; the voice volume and the master volume multiply.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` from its beginning as `voice`, repeating it until stopped if `loop`. The backend keeps
    // no reference to the clip after the call.
    virtual void play(VoiceId voice, const AudioClip& clip, float volume, bool loop) = 0;
    // Stops a voice at once; nothing happens for one that has ended or is unknown.
    virtual void stop(VoiceId voice) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    // The listener volume, over every voice, taking effect on what is playing at once.
    virtual void setMasterVolume(float volume) = 0;
};

} // namespace engine
