#include "engine/audio/SoundOutput.h"

#include <algorithm>

namespace engine {

void SoundOutput::install(std::unique_ptr<AudioBackend> backend) {
    owned = std::move(backend);
    active = owned ? owned.get() : &silence;
    active->setMasterVolume(listenerVolume);
}

void SoundOutput::use(AudioBackend& backend) {
    owned.reset();
    active = &backend;
    active->setMasterVolume(listenerVolume);
}

void SoundOutput::setVolume(float volume) {
    listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    active->setMasterVolume(listenerVolume);
}

} // namespace engine
