/*
 * Routes sounds to one active backend, owned, borrowed or the built-in silence, and remembers each
 * voice's level and kind. That record lets a later level or kind change recompute what the backend
 * should play. Switching backends forgets the voices and passes on the master volume again.
 */
#include "engine/audio/SoundOutput.h"

#include <algorithm>

namespace engine {

void SoundOutput::install(std::unique_ptr<AudioBackend> backend) {
    owned = std::move(backend);
    active = owned ? owned.get() : &silence;
    voices.clear();
    applyMaster();
}

// The caller keeps ownership, so the backend must outlive its use here.
void SoundOutput::use(AudioBackend& backend) {
    owned.reset();
    active = &backend;
    voices.clear();
    applyMaster();
}

// Muting leaves listenerVolume untouched, so unmuting brings the old volume back.
void SoundOutput::applyMaster() { active->setMasterVolume(isMuted ? 0 : listenerVolume); }

void SoundOutput::setVolume(float volume) {
    listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    applyMaster();
}

void SoundOutput::setMuted(bool muted) {
    isMuted = muted;
    applyMaster();
}

void SoundOutput::setKindVolume(SoundKind kind, float volume) {
    kindVolumes[static_cast<std::size_t>(kind)] = std::clamp(volume, 0.0f, 1.0f);
    for (auto it = voices.begin(); it != voices.end();) {
        // Finished voices are dropped during this walk; erase() returns the next entry, hence no
        // increment on that path.
        if (!active->isPlaying(it->first)) {
            it = voices.erase(it);
            continue;
        }
        if (it->second.kind == kind)
            active->setVolume(it->first, heard(it->second));
        ++it;
    }
}

void SoundOutput::play(VoiceId voice, const AudioClip& clip, float level, bool loop, SoundKind kind) {
    const Voice played{std::clamp(level, 0.0f, 1.0f), kind};
    voices[voice] = played;
    active->play(voice, clip, heard(played), loop);
}

void SoundOutput::setLevel(VoiceId voice, float level) {
    const auto found = voices.find(voice);
    // Voices already dropped, or started before a backend switch, are ignored.
    if (found == voices.end())
        return;
    found->second.level = std::clamp(level, 0.0f, 1.0f);
    active->setVolume(voice, heard(found->second));
}

void SoundOutput::stop(VoiceId voice) {
    voices.erase(voice);
    active->stop(voice);
}

} // namespace engine
