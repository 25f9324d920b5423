#pragma once

#include "engine/Input.h"
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// The pointer and touches from SDL's events, in game-view pixels with the origin at the bottom left
// (mapped through the letterbox, and from screen points to device pixels on high-DPI screens).
// The primary pointer is mouse button 0, or the first finger down while nothing else holds it. SDL's
// mouse events made from touches, and touches made from the mouse, are ignored, so a drag is seen once.
// Each poll takes at most one press or release, so a tap that went down and up between two frames is still
// seen pressed in one frame and released in the next. The same holds for a touch's Began and Ended.
// Keys and game controllers (SDL's game-controller API, so any pad SDL knows reads as one layout) come as
// Key bits and a stick: a controller plugged in while the game runs is opened when SDL reports it, and one
// pulled out releases whatever it held.
class SdlInput : public InputSource {
public:
    SdlInput() = default;
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Where events land: the window's size in screen points, and the output and game view in device pixels.
    struct Geometry {
        Vec2 windowPoints{1280, 720};
        Vec2 outputPixels{1280, 720};
        PixelRect gameView{0, 0, 1280, 720};
    };

    void setGeometry(const Geometry& now) { geometry = now; }
    // Mouse, finger, key and game-controller events; the others are left alone. Game-controller events
    // need SDL's game-controller subsystem running.
    void handle(const SDL_Event& event);
    // How many game controllers are open.
    std::size_t controllers() const { return pads.size(); }
    // Closes every controller, before SDL's game-controller subsystem stops.
    void closeControllers();
    // The window lost focus: a held pointer is released and every touch cancelled.
    void cancel();

    void poll(InputState& state) override;
    // Presses queued, or made while the scene was loading (SDL's events carry the time they were made),
    // are held back with their releases.
    void sceneLoaded() override;

private:
    struct Finger {
        SDL_FingerID id = 0;
        int fingerId = 0;
        Vec2 position{0};
        bool reported = false;
        bool moved = false;
        bool lifted = false;
        bool canceled = false;
        // Its last phase has been handed out.
        bool finished = false;
    };
    enum class Holder { None, Mouse, Finger };

    Vec2 fromPoints(float x, float y) const;
    Vec2 fromOutput(Vec2 pixels) const;
    Finger* finger(SDL_FingerID id);
    void handleFinger(const SDL_TouchFingerEvent& event);
    // A press of the primary pointer made at `ticks` (SDL's milliseconds).
    void press(Holder by, Vec2 position, Uint32 ticks);
    void release();
    void handleKey(const SDL_KeyboardEvent& event);
    void handleController(const SDL_Event& event);
    void setKey(std::uint32_t bits, bool down);
    void readPads();

    Geometry geometry;
    Vec2 pointer{0};
    Holder holder = Holder::None;
    std::optional<SDL_FingerID> pointerFinger;
    // Presses (true, with where they went down) and releases (false) not yet handed to a frame.
    std::deque<std::pair<bool, Vec2>> edges;
    bool held = false;
    // When the last scene finished loading; the press being held began before it and is not handed out.
    std::optional<Uint32> loadedAt;
    bool pressMuted = false;
    std::vector<Finger> fingers;
    // Escape presses not yet handed to a frame, one per poll.
    int escapes = 0;
    // Number keys (1 to 9) not yet handed to a frame, one per poll.
    std::deque<int> numberKeys;
    std::deque<char> letters;
    // Keys held by the keyboard, and keys that went down since the last poll.
    std::uint32_t keyboardKeys = 0;
    std::uint32_t keysDown = 0;
    // Open controllers by joystick instance id, with the keys each holds.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::uint32_t padKeys = 0;
    Vec2 padStick{0};
};

} // namespace engine
