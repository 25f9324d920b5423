#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace engine {

// The process's one audio backend, which every AudioSource plays through. Until the app installs one, a
// NullAudioBackend stands in: silent, but sources still report whether they are playing.
//
// The app picks the backend once at start-up, SDL_mixer with a window and nothing headless:
//     Audio::install(headless ? nullptr : SdlAudioBackend::open());
// (open() is null, with a log line, when no device opens). It installs nullptr again before it exits, so
// the device closes before the process tears down its statics.
class Audio {
public:
    // Replaces the backend; nullptr installs a fresh NullAudioBackend. Sounds of the old backend stop, and
    // the new one starts at the listener volume.
    static void install(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    // A voice id never handed out before.
    static VoiceId newVoice();
};

} // namespace engine
