/*
 * Connects a click to playback when the object starts, provided it has both a button and an audio
 * source. The clip is looked up at each click, so a later change of clip is logged correctly.
 */
#include "game/sample/SampleSoundButton.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"

void SampleSoundButton::start() {
    auto* button = getComponent<engine::ui::Button>();
    auto* source = getComponent<engine::AudioSource>();
    if (!button || !source)
        return;
    button->onClick.connect(*this, [source] {
        source->play();
        engine::log("sample button: played " +
                    (source->clip ? source->clip->name() : std::string{"nothing"}));
    });
}
