#pragma once

#include "engine/Input.h"

// Plays the human's side through the pointer, as a hand on the screen would, so a whole run can play
// itself. It keeps the hand still until the duel gives it something to aim at.
class Bot : public engine::InputSource {
public:
    void poll(engine::InputState& state) override {
        state.pressed = false;
        state.released = false;
    }
};
