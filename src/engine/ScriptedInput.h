#pragma once

#include "engine/Input.h"

#include <cstdint>
#include <map>

namespace engine {

// Pointer input written ahead of time, frame by frame: for tests and scripted runs.
// Frames count from 1, as the runtime counts them.
class ScriptedInput : public InputSource {
public:
    ScriptedInput& press(std::uint64_t frame, Vec2 position);
    ScriptedInput& moveTo(std::uint64_t frame, Vec2 position);
    ScriptedInput& release(std::uint64_t frame);
    // A press at `from`, a straight drag over the frames between, and a release at `to`.
    ScriptedInput& drag(std::uint64_t firstFrame, std::uint64_t lastFrame, Vec2 from, Vec2 to);
    // Escape goes down in that frame.
    ScriptedInput& pressEscape(std::uint64_t frame);
    // The number key `key` (1 to 9) goes down in that frame.
    ScriptedInput& pressNumberKey(std::uint64_t frame, int key);

    void poll(InputState& state) override;

private:
    struct Step {
        bool press = false;
        bool release = false;
        bool move = false;
        bool escape = false;
        int numberKey = 0;
        Vec2 position{0};
    };
    std::map<std::uint64_t, Step> steps;
    std::uint64_t frame = 0;
};

} // namespace engine
