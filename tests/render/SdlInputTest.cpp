/*
 * Feeds hand-made SDL events to SdlInput, one batch per simulated frame, and checks the InputState
 * that each poll fills in. Small helpers build the events, and tables of frames pair each batch
 * with the state it should lead to. One SdlInput lives through a whole table, so a held button, a
 * finger's number or a waiting Escape carries over from row to row, and the order of the rows
 * matters.
 */
#include "engine/render/sdl/SdlInput.h"

#include "engine/render/Screen.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace glm {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the vector's own
// namespace.
inline void PrintTo(const vec2& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ")"; }
} // namespace glm

using engine::SdlInput;
using engine::Vec2;

namespace {

// A high-DPI window of 500x500 points drawn at 1000x1000 pixels, with a game view of 1000x563 from y = 218,
// so the point (250, 250) is game-view pixel (500, 281).
SdlInput::Geometry squareWindow() { return {{500, 500}, {1000, 1000}, engine::PixelRect{0, 218, 1000, 563}}; }

// SDL_Event is a union, so the values have to go into the member that matches the type; anything
// but motion is filled in as a left-button event. Positions are window points, not pixels.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.which = which;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        event.button.which = which;
    }
    return event;
}

// Positions are fractions of the window from 0 to 1: x = 0.6 on the 1000-pixel output is pixel
// 600.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

struct Frame {
    std::vector<SDL_Event> events;
    bool pressed;
    bool held;
    bool released;
    Vec2 pointer;
    // Each touch as "finger:phase".
    std::string touches;
    bool focusLost = false;
};

// The phase's numeric value is the index into the names, so their order has to match the enum's.
std::string describe(const std::vector<engine::Touch>& touches) {
    static const char* const phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string text;
    for (const engine::Touch& touch : touches)
        text += (text.empty() ? "" : " ") + std::to_string(touch.fingerId) + ":" +
                phases[static_cast<int>(touch.phase)];
    return text;
}

void play(const std::vector<Frame>& frames) {
    SdlInput input;
    input.setGeometry(squareWindow());
    engine::InputState state;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        for (const SDL_Event& event : frame.events)
            input.handle(event);
        // Losing focus comes after the frame's events and before the poll, so it shows in this
        // same frame: a held pointer reads as released, a live touch as Canceled.
        if (frame.focusLost)
            input.cancel();
        input.poll(state);
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(state.pressed, frame.pressed);
        EXPECT_EQ(state.held, frame.held);
        EXPECT_EQ(state.released, frame.released);
        EXPECT_EQ(state.pointer, frame.pointer);
        EXPECT_EQ(describe(state.touches), frame.touches);
    }
}

} // namespace

// Point (100, 100) is pixel (200, 200), 18 above the view's top at 218; y counts up from the
// view's bottom, so it becomes 563 + 18 = 581. Positions in the bars are not clamped, and a press
// there still counts.
TEST(SdlInput, TheMouseMapsThroughTheLetterboxAndAClickBetweenFramesIsSeenInTwo) {
    play({
        {{mouse(SDL_MOUSEMOTION, 100, 100)}, false, false, false, {200, 581}, ""},
        {{mouse(SDL_MOUSEBUTTONDOWN, 250, 250), mouse(SDL_MOUSEBUTTONUP, 250, 250)},
         true,
         true,
         false,
         {500, 281},
         ""},
        {{}, false, false, true, {500, 281}, ""},
        {{mouse(SDL_MOUSEBUTTONDOWN, 250, 0)}, true, true, false, {500, 781}, ""},
        {{mouse(SDL_MOUSEMOTION, 0, 250)}, false, true, false, {0, 281}, ""},
        {{}, false, false, true, {0, 281}, "", true},
    });
}

// SDL's fingers 7 and 9 are numbered 0 and 1. Finger 7 came first and drives the pointer; 9
// appears only among the touches, so moving or cancelling it after 7 has lifted neither shifts the
// pointer nor releases anything.
TEST(SdlInput, FingersDriveThePointerOnceAndGoThroughTheirPhases) {
    // SDL sends a mouse event made from a finger just before the finger's own, and fingers made from the
    // mouse: both are ignored.
    play({
        {{mouse(SDL_MOUSEBUTTONDOWN, 250, 250, SDL_TOUCH_MOUSEID), finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)},
         true,
         true,
         false,
         {500, 281},
         "0:Began"},
        {{finger(SDL_FINGERDOWN, 9, 0.1f, 0.5f), mouse(SDL_MOUSEMOTION, 300, 250, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f)},
         false,
         true,
         false,
         {600, 281},
         "0:Moved 1:Began"},
        {{finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f, SDL_MOUSE_TOUCHID)},
         false,
         true,
         false,
         {600, 281},
         "0:Stationary 1:Stationary"},
        {{mouse(SDL_MOUSEBUTTONUP, 300, 250, SDL_TOUCH_MOUSEID), finger(SDL_FINGERUP, 7, 0.6f, 0.5f)},
         false,
         false,
         true,
         {600, 281},
         "0:Ended 1:Stationary"},
        {{finger(SDL_FINGERMOTION, 9, 0.2f, 0.5f)}, false, false, false, {600, 281}, "1:Moved"},
        {{}, false, false, false, {600, 281}, "1:Canceled", true},
        {{}, false, false, false, {600, 281}, ""},
    });
}

// Presses that arrive together are spread over polls: Back and Escape in the third frame give true
// there and again in the fourth, which has no events of its own.
TEST(SdlInput, EscapeAndBackArePressedOncePerFrameAndHeldKeysDoNotRepeatThem) {
    const auto key = [](SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = sym;
        event.key.repeat = repeat;
        return event;
    };
    SdlInput input;
    engine::InputState state;
    const std::vector<std::pair<std::vector<SDL_Event>, bool>> frames{
        {{key(SDLK_ESCAPE)}, true},
        {{key(SDLK_ESCAPE, 1), key(SDLK_SPACE)}, false},
        {{key(SDLK_AC_BACK), key(SDLK_ESCAPE)}, true},
        {{}, true},
        {{}, false},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (const SDL_Event& event : frames[i].first)
            input.handle(event);
        input.poll(state);
        EXPECT_EQ(state.escapePressed, frames[i].second) << "frame " << i + 1;
    }
}
