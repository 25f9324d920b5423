#pragma once

#include "CommandLine.h"
#include "engine/Input.h"

#include <vector>

// Clicks on UI objects by name at set times, for scripted runs: at a click's time the pointer goes down on
// the object's centre, and it comes up in the next frame. Between clicks the pointer is the inner source's.
class ScriptedClicks : public engine::InputSource {
public:
    // `inner` may be null: then the pointer rests between clicks.
    ScriptedClicks(std::vector<ScriptedClick> clicks, engine::InputSource* inner);
    void poll(engine::InputState& state) override;

private:
    std::vector<ScriptedClick> due;
    engine::InputSource* inner;
    bool releaseNext = false;
    engine::Vec2 clickPoint{0};
};
