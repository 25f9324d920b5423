#pragma once

#include "../engine/RuntimeFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

// A headless runtime with a fresh null backend at full listener volume; the audio state is global, so it
// is put back for the next test too.
class AudioTest : public RuntimeTest {
protected:
    AudioTest() { reset(); }
    ~AudioTest() override { reset(); }

    static void reset() {
        engine::AudioListener::setVolume(1);
        engine::Audio::install(nullptr);
    }

    engine::AudioSource& makeSource(engine::AudioClip& clip, bool loop = false) {
        auto& source = runtime.createObject("speaker").addComponent<engine::AudioSource>();
        source.clip = &clip;
        source.loop = loop;
        return source;
    }
};
