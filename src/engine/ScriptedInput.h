#pragma once

#include "engine/Input.h"

#include <cstdint>
#include <map>
#include <optional>

namespace engine {

// Pointer input written ahead of time, frame by frame: for tests and scripted runs.
// Frames count from 1, as the runtime counts them.
class ScriptedInput : public InputSource {
public:
    // A press at `position`; a moveTo in the same frame moves the pointer on from there, as a fast flick
    // does, while the press keeps its own position.
    ScriptedInput& press(std::uint64_t frame, Vec2 position);
    ScriptedInput& moveTo(std::uint64_t frame, Vec2 position);
    ScriptedInput& release(std::uint64_t frame);
    // A press at `from`, a straight drag over the frames between, and a release at `to`.
    ScriptedInput& drag(std::uint64_t firstFrame, std::uint64_t lastFrame, Vec2 from, Vec2 to);
    // Escape goes down in that frame.
    ScriptedInput& pressEscape(std::uint64_t frame);
    // The number key `key` (1 to 9) goes down in that frame.
    ScriptedInput& pressNumberKey(std::uint64_t frame, int key);
    // The letter key (A to Z) goes down in that frame.
    ScriptedInput& pressLetter(std::uint64_t frame, char letter);
    // The key goes down in `frame` and up in the next.
    ScriptedInput& pressKey(std::uint64_t frame, Key key);
    // The key goes down in `firstFrame` and is held through `lastFrame`.
    ScriptedInput& holdKey(std::uint64_t firstFrame, std::uint64_t lastFrame, Key key);
    // The stick stands at `position` from `firstFrame` through `lastFrame`, then goes back to rest.
    ScriptedInput& tilt(std::uint64_t firstFrame, std::uint64_t lastFrame, Vec2 position);

    void poll(InputState& state) override;

private:
    struct Step {
        bool press = false;
        bool release = false;
        bool move = false;
        bool escape = false;
        int numberKey = 0;
        char letter = 0;
        Vec2 position{0};
        Vec2 pressPosition{0};
        std::uint32_t keysDown = 0;
        std::uint32_t keysHeld = 0;
        std::optional<Vec2> stick;
    };
    std::map<std::uint64_t, Step> steps;
    std::uint64_t frame = 0;
};

} // namespace engine
