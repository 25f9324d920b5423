#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"

#include <algorithm>

namespace engine {

namespace {
float listenerVolume = 1;
}

float AudioListener::volume() { return listenerVolume; }

void AudioListener::setVolume(float volume) {
    listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    Audio::backend().setMasterVolume(listenerVolume);
}

} // namespace engine
