#pragma once

#include "engine/Component.h"

// Plays its object's sound whenever its button is clicked: the sample scene's proof that clicks and sound
// reach the game.
class SampleSoundButton : public engine::Component {
public:
    static constexpr std::string_view typeId = "SampleSoundButton";
    std::string_view typeName() const override { return typeId; }
    void start() override;
};
