#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace engine {

// Plays through the sound device with SDL_mixer: one mixer channel per playing voice (more are made when
// all are busy), the listener volume as the mixer's master volume. Each clip is converted to the device's
// format the first time it plays and kept, by clip id, until the backend closes. One may be open at a time.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default device (initialising SDL's audio); null, with a log line, when none opens.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void play(VoiceId voice, const AudioClip& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void setVolume(VoiceId voice, float volume) override;
    void setMasterVolume(float volume) override;

private:
    SdlAudioBackend() = default;
    Mix_Chunk* chunk(const AudioClip& clip);
    int channelOf(VoiceId voice) const;
    int freeChannel();

    // Null for a clip that failed to load, so it is reported once.
    std::map<std::uint64_t, Mix_Chunk*> chunks;
    // The voice each mixer channel last started; a channel that has finished may still name it.
    std::vector<VoiceId> channelVoices;
};

} // namespace engine
