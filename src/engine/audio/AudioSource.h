#pragma once

#include "engine/Component.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundOutput.h"

namespace engine {

class AudioClip;

// Plays clips for its object through the installed audio backend (silently through the null backend when
// none is). One sound at a time: play() while playing starts the clip again from its beginning. A source
// plays only while it is active and enabled; switching it or its object off, or destroying it, stops it.
class AudioSource : public Component {
public:
    static constexpr std::string_view typeId = "AudioSource";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    ~AudioSource() override;

    // What play() starts. Assigning another clip leaves a sound already playing alone, so isPlaying()
    // still tells about the old one until it ends.
    AudioClip* clip = nullptr;
    // Whether play() repeats the clip until stop(); read by play().
    bool loop = false;
    // Plays the clip each time the source becomes active and enabled, the first time right after awake.
    bool playOnAwake = false;
    // Which of the player's volumes it plays at ("effects" or "music" in scene data); read by play().
    SoundKind kind = SoundKind::Effects;

    // 0..1, before the listener volume; a change reaches the sound playing at once.
    float volume() const { return level; }
    void setVolume(float volume);

    // Starts `clip` from its beginning, stopping what this source was playing. Does nothing more without a
    // clip or while the source is switched off.
    void play();
    void stop();
    // True from play() until the clip has run its length (never, for a loop) or stop().
    bool isPlaying() const;

private:
    float level = 1;
    VoiceId voice = 0;
};

} // namespace engine
