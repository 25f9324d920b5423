/*
 * Routes each voice to the one active backend and keeps a record of it, so its loudness can be
 * worked out again or the voice restarted elsewhere. play() writes the record, and volume changes
 * read it. install() and use() both end in switchTo(), which carries voices over only when leaving
 * silence.
 */
#include "engine/audio/SoundOutput.h"

#include <algorithm>
#include <utility>

namespace engine {

void SoundOutput::install(std::unique_ptr<AudioBackend> backend) {
    AudioBackend& next = backend ? *backend : silence;
    // Held until the function returns, so the old backend is destroyed only after `active` has
    // moved off it.
    std::unique_ptr<AudioBackend> old = std::exchange(owned, std::move(backend));
    switchTo(next);
}

void SoundOutput::use(AudioBackend& backend) {
    std::unique_ptr<AudioBackend> old = std::move(owned);
    switchTo(backend);
}

void SoundOutput::switchTo(AudioBackend& backend) {
    const bool fromSilence = active == &silence && &backend != &silence;
    // Asked before the voices are stopped on `silence` below, since that is what tells the live
    // ones from the ended.
    std::erase_if(voices, [&](const auto& entry) { return !fromSilence || !silence.isPlaying(entry.first); });
    for (const auto& [voice, _] : voices)
        silence.stop(voice);
    active = &backend;
    applyMaster();
    for (const auto& [voice, played] : voices)
        active->play(voice, played.clip, heard(played), played.loop);
}

// Muting leaves listenerVolume alone, so unmuting brings the same volume back.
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
        if (!active->isPlaying(it->first)) {
            it = voices.erase(it);
            continue;
        }
        // A level of 0.5 at a kind volume of 0.4 is heard at 0.2.
        if (it->second.kind == kind)
            active->setVolume(it->first, heard(it->second));
        ++it;
    }
}

void SoundOutput::play(VoiceId voice, const AudioClip& clip, float level, bool loop, SoundKind kind) {
    // Ended voices go here, so the list stays as long as what plays.
    std::erase_if(voices, [this](const auto& entry) { return !active->isPlaying(entry.first); });
    // Recorded after the clean-up above, which would drop a voice the backend has not started yet.
    const auto [entry, _] =
        voices.insert_or_assign(voice, Voice{std::clamp(level, 0.0f, 1.0f), kind, clip, loop});
    active->play(voice, clip, heard(entry->second), loop);
}

void SoundOutput::setLevel(VoiceId voice, float level) {
    const auto found = voices.find(voice);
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
