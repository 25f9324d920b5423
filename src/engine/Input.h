#pragma once

#include "engine/Math.h"

#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    // Screen pixels, origin at the bottom left of the game view.
    Vec2 position{0};
    TouchPhase phase = TouchPhase::Began;
};

// What the player's hands did, as seen by this frame. The primary pointer is mouse button 0; the first
// touch drives it too.
struct InputState {
    bool held = false;
    bool pressed = false;  // went down this frame
    bool released = false; // went up this frame
    Vec2 pointer{0};       // screen pixels, origin bottom left
    // Escape on a keyboard, or a phone's Back button, went down this frame.
    bool escapePressed = false;
    // The number key (1 to 9) that went down this frame; 0 when none did.
    int numberKeyPressed = 0;
    std::vector<Touch> touches;
};

// Where input comes from: the window's events, a script in tests, or a bot.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills the state for the frame about to run; `frame` counts from 1.
    virtual void poll(InputState& state) = 0;
};

// Reads the current frame's input. The runtime refreshes it first thing every frame.
class Input {
public:
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();
    static int touchCount();
    static const Touch& getTouch(int index);
    // Escape, or a phone's Back button, went down this frame.
    static bool escapePressed();
    // The number key (1 to 9) that went down this frame; 0 when none did.
    static int numberKeyPressed();
};

} // namespace engine
