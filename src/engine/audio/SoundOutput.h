#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"

#include <memory>

namespace engine {

class Clock;

// Where the sound of one run goes: the backend its sources play through, their voice numbers and the
// listener volume. Until told otherwise it plays silently, timed on the run's own clock.
class SoundOutput {
public:
    explicit SoundOutput(const Clock& clock) : silence(clock) {}
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Plays through `backend` from now on, owning it; null goes back to silence. Sounds of an owned old
    // backend stop with it; the new one starts at the listener volume.
    void install(std::unique_ptr<AudioBackend> backend);
    // Plays through a backend owned elsewhere, which must outlive this output (the stage's device).
    void use(AudioBackend& backend);
    AudioBackend& backend() const { return *active; }
    // A voice id never handed out before in this run.
    VoiceId newVoice() { return ++lastVoice; }

    // 0 mutes everything, 1 is normal; clamped to 0..1. A change reaches everything playing at once.
    float volume() const { return listenerVolume; }
    void setVolume(float volume);

private:
    NullAudioBackend silence;
    std::unique_ptr<AudioBackend> owned;
    AudioBackend* active = &silence;
    VoiceId lastVoice = 0;
    float listenerVolume = 1;
};

} // namespace engine
