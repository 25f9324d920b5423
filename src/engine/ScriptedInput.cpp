/*
 * Keeps a sparse map from frame number to the input due then, and plays it back one frame per
 * poll. The builder calls each fill in part of a frame's step, so several can combine in one
 * frame. The frame count only goes up, so a step written for a frame already polled has no effect.
 */
#include "engine/ScriptedInput.h"

namespace engine {

ScriptedInput& ScriptedInput::press(std::uint64_t at, Vec2 position) {
    Step& step = steps[at];
    step.press = true;
    step.pressPosition = position;
    // A moveTo already written for this frame keeps its position, and a later one overwrites it,
    // so either order works.
    if (!step.move) {
        step.move = true;
        step.position = position;
    }
    return *this;
}

ScriptedInput& ScriptedInput::moveTo(std::uint64_t at, Vec2 position) {
    Step& step = steps[at];
    step.move = true;
    step.position = position;
    return *this;
}

ScriptedInput& ScriptedInput::release(std::uint64_t at) {
    steps[at].release = true;
    return *this;
}

ScriptedInput& ScriptedInput::pressEscape(std::uint64_t at) {
    steps[at].escape = true;
    return *this;
}

ScriptedInput& ScriptedInput::pressNumberKey(std::uint64_t at, int key) {
    steps[at].numberKey = key;
    return *this;
}

ScriptedInput& ScriptedInput::pressLetter(std::uint64_t at, char letter) {
    steps[at].letter = letter;
    return *this;
}

ScriptedInput& ScriptedInput::pressKey(std::uint64_t at, Key key) { return holdKey(at, at, key); }

ScriptedInput& ScriptedInput::holdKey(std::uint64_t firstFrame, std::uint64_t lastFrame, Key key) {
    steps[firstFrame].keysDown |= InputState::bit(key);
    for (std::uint64_t f = firstFrame; f <= lastFrame; ++f)
        steps[f].keysHeld |= InputState::bit(key);
    return *this;
}

ScriptedInput& ScriptedInput::tilt(std::uint64_t firstFrame, std::uint64_t lastFrame, Vec2 position) {
    for (std::uint64_t f = firstFrame; f <= lastFrame; ++f)
        steps[f].stick = position;
    // Without a stick value poll leaves the stick as it was, so rest is written out, unless
    // another tilt already covers that frame.
    if (!steps[lastFrame + 1].stick)
        steps[lastFrame + 1].stick = Vec2{0};
    return *this;
}

ScriptedInput& ScriptedInput::drag(std::uint64_t firstFrame, std::uint64_t lastFrame, Vec2 from, Vec2 to) {
    press(firstFrame, from);
    for (std::uint64_t f = firstFrame + 1; f <= lastFrame; ++f) {
        // From frame 10 to 14, frame 12 gets t = 0.5. With equal frames the loop is skipped, so
        // nothing divides by zero.
        const float t = static_cast<float>(f - firstFrame) / static_cast<float>(lastFrame - firstFrame);
        moveTo(f, from + (to - from) * t);
    }
    return release(lastFrame);
}

void ScriptedInput::poll(InputState& state) {
    ++frame;
    // These last one frame, so they are cleared even when no step is found; held, pointer and
    // stick carry over.
    state.pressed = false;
    state.released = false;
    state.escapePressed = false;
    state.numberKeyPressed = 0;
    state.letterPressed = 0;
    state.keysPressed = 0;
    state.keysHeld = 0;
    const auto found = steps.find(frame);
    if (found == steps.end())
        return;
    const Step& step = found->second;
    state.escapePressed = step.escape;
    state.numberKeyPressed = step.numberKey;
    state.letterPressed = step.letter;
    state.keysPressed = step.keysDown;
    state.keysHeld = step.keysHeld;
    if (step.stick)
        state.stick = *step.stick;
    if (step.move)
        state.pointer = step.position;
    // Press comes before release, so a step with both sets pressed and released and leaves held
    // false.
    if (step.press && !state.held) {
        state.held = true;
        state.pressed = true;
        state.pressPosition = step.pressPosition;
    }
    if (step.release && state.held) {
        state.held = false;
        state.released = true;
    }
}

} // namespace engine
