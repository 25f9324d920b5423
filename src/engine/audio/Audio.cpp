#include "engine/audio/Audio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

namespace {

std::unique_ptr<AudioBackend>& installed() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

VoiceId lastVoice = 0;

} // namespace

void Audio::install(std::unique_ptr<AudioBackend> backend) {
    installed() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    installed()->setMasterVolume(AudioListener::volume());
}

AudioBackend& Audio::backend() {
    if (!installed())
        install(nullptr);
    return *installed();
}

VoiceId Audio::newVoice() { return ++lastVoice; }

} // namespace engine
