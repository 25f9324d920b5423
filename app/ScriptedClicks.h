#pragma once

#include "CommandLine.h"
#include "engine/Input.h"

#include <optional>
#include <string>
#include <vector>

// Clicks on UI objects by name at set times of the run, for scripted runs: at a click's time the pointer
// goes down on the object's centre, and it comes up in the next frame. Between clicks the pointer is the
// inner source's.
class ScriptedClicks : public engine::InputSource {
public:
    // `inner` may be null: then the pointer rests between clicks.
    ScriptedClicks(std::vector<ScriptedClick> clicks, engine::InputSource* inner);
    // The run's seconds once the frame about to run is over, as --seconds counts them: the clicks due by
    // then land in it. The run's clock goes on behind an ad and a pause, where the game's stands still.
    void setRunSeconds(double seconds) { now = seconds; }
    void poll(engine::InputState& state) override;
    void sceneLoaded() override {
        if (inner)
            inner->sceneLoaded();
    }
    // The frame just run was covered by an ad: a click that went down in it met the ad, not its object.
    void frameCovered();
    // Why the first click that missed its object did (one line, after "--click: "); empty while every
    // click has landed.
    const std::optional<std::string>& missed() const { return firstMiss; }
    // The earliest click whose time has not come yet.
    std::optional<ScriptedClick> unplayed() const {
        return due.empty() ? std::nullopt : std::optional<ScriptedClick>{due.back()};
    }

private:
    std::vector<ScriptedClick> due;
    engine::InputSource* inner;
    double now = 0;
    bool releaseNext = false;
    // The click that went down in the frame being run.
    std::optional<ScriptedClick> pressedNow;
    engine::Vec2 clickPoint{0};
    std::optional<std::string> firstMiss;
};
