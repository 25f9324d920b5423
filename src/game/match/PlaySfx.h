#pragma once

#include <vector>

namespace engine {
class AudioClip;
class GameObject;
} // namespace engine

// Gives the clip to the audio source on `object` and starts it unless that source is already playing, so a
// sound never cuts itself off. Does nothing when the object has no audio source.
void playSfx(engine::GameObject& object, engine::AudioClip* clip);

// The same with a clip picked at random from `clips`; nothing when the list is empty.
void playRandomSfx(engine::GameObject& object, const std::vector<engine::AudioClip*>& clips);
