/*
 * Plays sounds through the audio source an object already carries; the random version picks a clip
 * and hands it to the plain one.
 */
#include "game/match/PlaySfx.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/audio/AudioSource.h"

void playSfx(engine::GameObject& object, engine::AudioClip* clip) {
    auto* source = object.getComponent<engine::AudioSource>();
    if (!source)
        return;
    source->clip = clip;
    if (!source->isPlaying())
        source->play();
}

void playRandomSfx(engine::GameObject& object, const std::vector<engine::AudioClip*>& clips) {
    // Without this an empty list would give a last index of -1.
    if (clips.empty())
        return;
    const int last = static_cast<int>(clips.size()) - 1;
    playSfx(object, clips[static_cast<std::size_t>(engine::Random::range(0, last))]);
}
