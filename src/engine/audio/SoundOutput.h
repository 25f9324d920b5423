#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"

#include <array>
#include <map>
#include <memory>

namespace engine {

class Clock;

// What a sound is, for the player's volume settings: music, or everything else.
enum class SoundKind { Effects, Music };

// Where the sound of one run goes: the backend its sources play through, their voice numbers, the volume
// of each kind, the player's mute and the listener volume. Until told otherwise it plays silently, timed on
// the run's own clock. A voice is heard at its source's level times its kind's volume; the whole at the
// listener volume, or not at all while muted.
class SoundOutput {
public:
    explicit SoundOutput(const Clock& clock) : silence(clock) {}
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Plays through `backend` from now on, owning it; null goes back to silence. Sounds of an owned old
    // backend stop with it; the new one starts at the listener volume. Leaving silence for a backend, the
    // voices still playing silently start on it from their beginning, under the same ids: a tune or an
    // effect started before the sound device opened (in a window's first frame) is heard once it does.
    void install(std::unique_ptr<AudioBackend> backend);
    // Plays through a backend owned elsewhere, which must outlive this output (the stage's device). As
    // install(), voices playing silently move over.
    void use(AudioBackend& backend);
    AudioBackend& backend() const { return *active; }
    // A voice id never handed out before in this run.
    VoiceId newVoice() { return ++lastVoice; }

    // 0 mutes everything, 1 is normal; clamped to 0..1. A change reaches everything playing at once.
    // (The pause panel's mute; the player's is setMuted.)
    float volume() const { return listenerVolume; }
    void setVolume(float volume);

    // The player's volume for a kind, 0..1 (clamped), and mute; each reaches what is playing at once.
    float kindVolume(SoundKind kind) const { return kindVolumes[static_cast<std::size_t>(kind)]; }
    void setKindVolume(SoundKind kind, float volume);
    bool muted() const { return isMuted; }
    void setMuted(bool muted);

    // Playback through the backend at a source's `level` (0..1) and kind; what AudioSource uses.
    void play(VoiceId voice, const AudioClip& clip, float level, bool loop, SoundKind kind);
    void setLevel(VoiceId voice, float level);
    void stop(VoiceId voice);

private:
    struct Voice {
        float level = 1;
        SoundKind kind = SoundKind::Effects;
        // A copy (sharing the samples), so the voice can start again on another backend.
        AudioClip clip;
        bool loop = false;
    };
    float heard(const Voice& voice) const { return voice.level * kindVolume(voice.kind); }
    void switchTo(AudioBackend& backend);
    void applyMaster();

    NullAudioBackend silence;
    std::unique_ptr<AudioBackend> owned;
    AudioBackend* active = &silence;
    VoiceId lastVoice = 0;
    float listenerVolume = 1;
    std::array<float, 2> kindVolumes{1, 1};
    bool isMuted = false;
    // The voices started and not stopped, so a change of a kind's volume reaches them.
    std::map<VoiceId, Voice> voices;
};

} // namespace engine
