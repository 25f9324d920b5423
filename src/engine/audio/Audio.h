#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace engine {

// The current runtime's sound output, for code that has no runtime at hand (see SoundOutput). The stage
// hands the runtime its device; tests install backends of their own.
class Audio {
public:
    // Replaces the current runtime's backend; nullptr goes back to silence.
    static void install(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    // A voice id never handed out before in the current runtime.
    static VoiceId newVoice();
};

} // namespace engine
