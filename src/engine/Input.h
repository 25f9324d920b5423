#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    // Screen pixels, origin at the bottom left of the game view.
    Vec2 position{0};
    TouchPhase phase = TouchPhase::Began;
};

// The keys and game-controller buttons the game reads; each stands for every key or button that does its job.
enum class Key : std::uint8_t {
    Up,       // the Up arrow, a controller's D-pad up
    Down,     // the Down arrow, D-pad down
    Left,     // the Left arrow, D-pad left
    Right,    // the Right arrow, D-pad right
    Submit,   // Enter, Space; a controller's A, or either trigger pulled past half
    Next,     // Tab
    Previous, // Shift+Tab
    Erase,    // Backspace
};

// What the player's hands did, as seen by this frame. The primary pointer is mouse button 0; the first
// touch drives it too.
struct InputState {
    bool held = false;
    bool pressed = false;  // went down this frame
    bool released = false; // went up this frame
    Vec2 pointer{0};       // screen pixels, origin bottom left
    // Where the pointer went down, in a frame with `pressed`; the pointer may have moved on since within the
    // same frame (a fast flick). Sources that cannot tell leave it empty: the press was at `pointer`.
    std::optional<Vec2> pressPosition;
    // Escape on a keyboard, a phone's Back button, or a controller's B, Back or Start went down this frame.
    bool escapePressed = false;
    // The number key (1 to 9) that went down this frame; 0 when none did.
    int numberKeyPressed = 0;
    // The letter key (A to Z, as a capital) that went down this frame; 0 when none did.
    char letterPressed = 0;
    std::vector<Touch> touches;
    // Bits by Key: held now, and went down this frame (also when already up again).
    std::uint32_t keysHeld = 0;
    std::uint32_t keysPressed = 0;
    // A controller's left stick, each axis -1..1 with y up, 0 inside its dead zone.
    Vec2 stick{0};

    static constexpr std::uint32_t bit(Key key) { return 1u << static_cast<unsigned>(key); }
    bool keyHeld(Key key) const { return (keysHeld & bit(key)) != 0; }
    bool keyPressed(Key key) const { return (keysPressed & bit(key)) != 0; }
};

// Where input comes from: the window's events, a script in tests, or a bot.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills the state for the frame about to run; `frame` counts from 1.
    virtual void poll(InputState& state) = 0;
    // A scene has just loaded: a press that began before now, and has not been handed to a frame yet,
    // belongs to the scene that went and is not handed out (nor its release). A source wrapping another
    // passes it on.
    virtual void sceneLoaded() {}
};

// Reads the current frame's input. The runtime refreshes it first thing every frame.
class Input {
public:
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();
    // Where the pointer went down this frame (mousePosition when it did not go down this frame).
    static Vec2 mousePressPosition();
    static int touchCount();
    static const Touch& getTouch(int index);
    // Escape, a phone's Back button, or a controller's B, Back or Start went down this frame.
    static bool escapePressed();
    // The number key (1 to 9) that went down this frame; 0 when none did.
    static int numberKeyPressed();
    // The letter key (A to Z, as a capital) that went down this frame; 0 when none did.
    static char letterPressed();
    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    // The left stick of a game controller, -1..1 per axis with y up.
    static Vec2 stick();
};

} // namespace engine
