#pragma once

#include "CommandLine.h"
#include "engine/Input.h"

#include <optional>
#include <string>
#include <vector>

// Clicks on UI objects by name at set times, for scripted runs: at a click's time the pointer goes down on
// the object's centre, and it comes up in the next frame. Between clicks the pointer is the inner source's.
class ScriptedClicks : public engine::InputSource {
public:
    // `inner` may be null: then the pointer rests between clicks.
    ScriptedClicks(std::vector<ScriptedClick> clicks, engine::InputSource* inner);
    void poll(engine::InputState& state) override;
    // The first click whose object was not on screen at its time; empty while every click has landed.
    const std::optional<std::string>& missed() const { return firstMiss; }
    // The earliest click whose time has not come yet.
    std::optional<ScriptedClick> unplayed() const {
        return due.empty() ? std::nullopt : std::optional<ScriptedClick>{due.back()};
    }

private:
    std::vector<ScriptedClick> due;
    engine::InputSource* inner;
    bool releaseNext = false;
    engine::Vec2 clickPoint{0};
    std::optional<std::string> firstMiss;
};
