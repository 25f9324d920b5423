/*
 * Forwards each call to the sound output of whichever runtime is current at that moment, keeping
 * no state here.
 */
#include "engine/audio/Audio.h"

#include "engine/Runtime.h"

namespace engine {

void Audio::install(std::unique_ptr<AudioBackend> backend) {
    Runtime::current().sound().install(std::move(backend));
}

AudioBackend& Audio::backend() { return Runtime::current().sound().backend(); }

VoiceId Audio::newVoice() { return Runtime::current().sound().newVoice(); }

} // namespace engine
