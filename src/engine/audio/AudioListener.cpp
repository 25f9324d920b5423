/*
 * Reads and sets the listener volume held by the current runtime's sound output.
 */
#include "engine/audio/AudioListener.h"

#include "engine/Runtime.h"

namespace engine {

float AudioListener::volume() { return Runtime::current().sound().volume(); }

void AudioListener::setVolume(float volume) { Runtime::current().sound().setVolume(volume); }

} // namespace engine
