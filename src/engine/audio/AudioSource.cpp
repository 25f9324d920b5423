/*
 * Ties one voice at a time to a component's enabled state. Each play() takes a new voice id from
 * the object's runtime, and later volume changes, stops and queries use that id. A voice of 0
 * means nothing to control, so those calls then skip the runtime.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

void AudioSource::fields(Fields& f) {
    f("clip", clip);
    f("volume", level);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("kind", kind, {{"effects", SoundKind::Effects}, {"music", SoundKind::Music}});
}

void AudioSource::onEnable() {
    if (playOnAwake)
        play();
}

void AudioSource::onDisable() { stop(); }

// Also covers a source that goes without its disable hook, such as one never woken.
AudioSource::~AudioSource() { stop(); }

void AudioSource::setVolume(float volume) {
    level = std::clamp(volume, 0.0f, 1.0f);
    if (voice)
        gameObject().runtime().sound().setLevel(voice, level);
}

void AudioSource::play() {
    // Comes before the checks, so play() without a clip still silences the old sound.
    stop();
    if (!clip || !isActiveAndEnabled())
        return;
    voice = gameObject().runtime().sound().newVoice();
    gameObject().runtime().sound().play(voice, *clip, level, loop, kind);
}

void AudioSource::stop() {
    if (voice)
        gameObject().runtime().sound().stop(voice);
    // Makes a second stop(), as when destruction follows disabling, do nothing.
    voice = 0;
}

bool AudioSource::isPlaying() const {
    return voice && gameObject().runtime().sound().backend().isPlaying(voice);
}

} // namespace engine
