/*
 * Turns SDL's events into the input state a frame reads. Each event goes through handle to the
 * pointer, key, controller or finger code, which queues one-off happenings such as presses and
 * escapes, and keeps what lasts, such as held keys, the stick and the fingers. A frame's poll then
 * takes at most one entry from each queue along with the lasting state. Mouse and fingers share
 * one pointer through holder: whichever pressed first keeps it until its release. Positions are
 * converted as events arrive, so the geometry has to be current before handle is called.
 */
#include "engine/render/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Most sticks rest a little off centre, and triggers a little in.
constexpr float stickDeadZone = 0.25f;
// Integer half of 32767, so 16383: a trigger counts as pulled from 16384 up.
constexpr Sint16 triggerPulled = SDL_JOYSTICK_AXIS_MAX / 2;

// SDL's axis runs from -32768 to 32767, so the lowest value would come out just past -1 without
// the clamp. Nothing is rescaled after the dead zone: raw 8191 gives 0 and raw 8192 gives about
// 0.25. Each axis is cut on its own, so a tilt of (0.9, 0.2) becomes (0.9, 0).
float stickAxis(Sint16 raw) {
    const float value = std::clamp(static_cast<float>(raw) / SDL_JOYSTICK_AXIS_MAX, -1.0f, 1.0f);
    return std::abs(value) < stickDeadZone ? 0 : value;
}

std::uint32_t keyBit(SDL_Keycode key) {
    switch (key) {
    case SDLK_UP:
        return InputState::bit(Key::Up);
    case SDLK_DOWN:
        return InputState::bit(Key::Down);
    case SDLK_LEFT:
        return InputState::bit(Key::Left);
    case SDLK_RIGHT:
        return InputState::bit(Key::Right);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
        return InputState::bit(Key::Submit);
    case SDLK_BACKSPACE:
        return InputState::bit(Key::Erase);
    default:
        return 0;
    }
}

} // namespace

SdlInput::~SdlInput() { closeControllers(); }

// A second call finds no pads to close, so the destructor may follow an explicit call. Presses
// already in keysDown stay for the next poll.
void SdlInput::closeControllers() {
    for (const auto& [id, pad] : pads)
        SDL_GameControllerClose(pad);
    pads.clear();
    padKeys = 0;
    padStick = Vec2{0};
}

// Output pixels count down from the top, so y is flipped within the view. With a view 720 high at
// x 160, y 0, pixel (200, 100) becomes (40, 620). Points on the bars are not clamped and fall
// outside the view's range.
Vec2 SdlInput::fromOutput(Vec2 pixels) const {
    const PixelRect& view = geometry.gameView;
    return {pixels.x - view.x, view.y + view.height - pixels.y};
}

Vec2 SdlInput::fromPoints(float x, float y) const {
    // The lower bound of 1 keeps a window reported with no size from dividing by zero. A
    // 1280-point window with 2560 output pixels gives a factor of 2.
    const Vec2 pixelsPerPoint = geometry.outputPixels / glm::max(geometry.windowPoints, Vec2{1});
    return fromOutput(Vec2{x, y} * pixelsPerPoint);
}

SdlInput::Finger* SdlInput::finger(SDL_FingerID id) {
    // A lifted or cancelled finger stays listed until its last phase is handed out, so it is
    // skipped here in case SDL uses its id again. The pointer returned is good only until fingers
    // is next added to or erased from.
    const auto found = std::find_if(fingers.begin(), fingers.end(),
                                    [id](const Finger& f) { return f.id == id && !f.lifted && !f.canceled; });
    return found == fingers.end() ? nullptr : &*found;
}

void SdlInput::press(Holder by, Vec2 position, Uint32 ticks) {
    holder = by;
    pointer = position;
    // Compares the time the press was made, not handled: after a load that ended at 5000, a press
    // from 4990 is muted and one from 5000 counts. A muted press still takes the holder, so its
    // release is recognised.
    pressMuted = loadedAt && !SDL_TICKS_PASSED(ticks, *loadedAt);
    if (!pressMuted)
        edges.emplace_back(true, position);
}

void SdlInput::release() {
    holder = Holder::None;
    pointerFinger.reset();
    // Reading and clearing the flag together drops just the release that belongs to the muted
    // press, so the queue keeps presses and releases in turn.
    if (!std::exchange(pressMuted, false))
        edges.emplace_back(false, pointer);
}

void SdlInput::sceneLoaded() {
    loadedAt = SDL_GetTicks();
    // The release of a press already handed out stays: the runtime keeps it from the new scene. The
    // presses queued behind it go, with their releases.
    const bool releaseFirst = !edges.empty() && !edges.front().first;
    // Read before the loop empties the queue. A press at the back means the pointer is still down,
    // so its coming release has to be muted too. Release, press, release, press leaves only the
    // first release and sets pressMuted.
    const bool pressStillHeld = !edges.empty() && edges.back().first;
    while (edges.size() > (releaseFirst ? 1u : 0u))
        edges.pop_back();
    if (pressStillHeld)
        pressMuted = true;
}

void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && holder != Holder::Finger)
            pointer = fromPoints(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& button = event.button;
        if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
            break;
        // A button pressed while a finger holds the pointer is dropped, and its release then fails
        // the holder check, so neither reaches the queue.
        if (event.type == SDL_MOUSEBUTTONDOWN && holder == Holder::None)
            press(Holder::Mouse, fromPoints(static_cast<float>(button.x), static_cast<float>(button.y)),
                  button.timestamp);
        else if (event.type == SDL_MOUSEBUTTONUP && holder == Holder::Mouse)
            release();
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        handleController(event);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
            handleFinger(event.tfinger);
        break;
    default:
        break;
    }
}

void SdlInput::setKey(std::uint32_t bits, bool down) {
    // Only bits not already held count as new presses, so this has to come before keyboardKeys
    // changes. A key tapped between polls is thus reported as pressed though no longer held.
    if (down)
        keysDown |= bits & ~keyboardKeys;
    keyboardKeys = down ? keyboardKeys | bits : keyboardKeys & ~bits;
}

void SdlInput::handleKey(const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    const bool down = event.type == SDL_KEYDOWN;
    if (down && !event.repeat && (key == SDLK_ESCAPE || key == SDLK_AC_BACK))
        ++escapes;
    // SDL's codes for digits and letters follow ASCII, so subtraction gives the value: the 3 key
    // queues 3, and the c key queues 'C' with or without Shift.
    if (down && !event.repeat && key >= SDLK_1 && key <= SDLK_9)
        numberKeys.push_back(key - SDLK_0);
    if (down && !event.repeat && key >= SDLK_a && key <= SDLK_z)
        letters.push_back(static_cast<char>('A' + (key - SDLK_a)));
    if (key == SDLK_TAB) {
        // Tab gives a press only and never enters keyboardKeys, so its release needs no handling.
        if (down && !event.repeat)
            keysDown |=
                (event.keysym.mod & KMOD_SHIFT) ? InputState::bit(Key::Previous) : InputState::bit(Key::Next);
        return;
    }
    // Alt+Enter belongs to the window (fullscreen).
    if (key == SDLK_RETURN && (event.keysym.mod & KMOD_ALT))
        return;
    if (!event.repeat)
        setKey(keyBit(key), down);
}

void SdlInput::handleController(const SDL_Event& event) {
    switch (event.type) {
    // SDL gives a device index when a pad is added but an instance id when it is removed, so pads
    // are stored under the instance id.
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
            pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (const auto found = pads.find(event.cdevice.which); found != pads.end()) {
            SDL_GameControllerClose(found->second);
            pads.erase(found);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
            event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK ||
            event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
            ++escapes;
        break;
    default:
        break;
    }
    readPads();
}

// The pads' state read whole after each of their events, so a press between two polls is still seen and a
// pad pulled out lets go of everything.
void SdlInput::readPads() {
    static constexpr std::pair<SDL_GameControllerButton, Key> buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {SDL_CONTROLLER_BUTTON_A, Key::Submit},
    };
    std::uint32_t held = 0;
    Vec2 stick{0};
    for (const auto& [id, pad] : pads) {
        for (const auto& [button, key] : buttons)
            if (SDL_GameControllerGetButton(pad, button))
                held |= InputState::bit(key);
        if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > triggerPulled ||
            SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > triggerPulled)
            held |= InputState::bit(Key::Submit);
        const Vec2 tilt{stickAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                        -stickAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY))};
        // The stick tilted furthest wins; tilts of several pads are not added together.
        if (glm::length(tilt) > glm::length(stick))
            stick = tilt;
    }
    // New presses are found against the previous reading, so padKeys is replaced only afterwards.
    // The bits of all pads are merged: a second pad pressing A while the first holds it makes no
    // new press.
    keysDown |= held & ~padKeys;
    padKeys = held;
    padStick = stick;
}

void SdlInput::handleFinger(const SDL_TouchFingerEvent& event) {
    // SDL gives finger positions as fractions from 0 to 1: (0.5, 0.25) on a 1280 by 720 output is
    // pixel (640, 180).
    const Vec2 position = fromOutput(Vec2{event.x, event.y} * geometry.outputPixels);
    if (event.type == SDL_FINGERDOWN) {
        // Takes the lowest number not in use: with 0 and 2 listed, the new finger is 1. A lifted
        // finger keeps its number until poll removes it.
        int smallest = 0;
        while (std::any_of(fingers.begin(), fingers.end(),
                           [smallest](const Finger& f) { return f.fingerId == smallest; }))
            ++smallest;
        fingers.push_back({event.fingerId, smallest, position});
        if (holder == Holder::None) {
            pointerFinger = event.fingerId;
            press(Holder::Finger, position, event.timestamp);
        }
        return;
    }
    Finger* touched = finger(event.fingerId);
    if (!touched)
        return;
    touched->position = position;
    touched->moved = touched->moved || event.type == SDL_FINGERMOTION;
    touched->lifted = event.type == SDL_FINGERUP;
    if (pointerFinger == event.fingerId) {
        pointer = position;
        if (touched->lifted)
            release();
    }
}

// Each cancelled finger is ignored by finger() from here on, so its later lift cannot release the
// pointer again.
void SdlInput::cancel() {
    if (holder != Holder::None)
        release();
    for (Finger& f : fingers)
        f.canceled = true;
}

void SdlInput::poll(InputState& state) {
    state.pressed = false;
    state.released = false;
    if (!edges.empty()) {
        // held keeps its value on frames with no queued edge, so a drag stays held between its
        // press and its release.
        held = edges.front().first;
        (held ? state.pressed : state.released) = true;
        if (held)
            state.pressPosition = edges.front().second;
        edges.pop_front();
    }
    state.held = held;
    state.pointer = pointer;
    state.escapePressed = escapes > 0;
    escapes -= escapes > 0 ? 1 : 0;
    state.numberKeyPressed = numberKeys.empty() ? 0 : numberKeys.front();
    if (!numberKeys.empty())
        numberKeys.pop_front();
    state.letterPressed = letters.empty() ? 0 : letters.front();
    if (!letters.empty())
        letters.pop_front();
    state.keysHeld = keyboardKeys | padKeys;
    state.keysPressed = keysDown;
    keysDown = 0;
    state.stick = padStick;
    state.touches.clear();
    for (Finger& f : fingers) {
        TouchPhase phase = TouchPhase::Stationary;
        // Began comes first even if the finger has already lifted or been cancelled; that phase
        // waits for the next poll.
        if (!f.reported)
            phase = TouchPhase::Began;
        else if (f.canceled)
            phase = TouchPhase::Canceled;
        else if (f.lifted)
            phase = TouchPhase::Ended;
        else if (f.moved)
            phase = TouchPhase::Moved;
        state.touches.push_back({f.fingerId, f.position, phase});
        // Judged by the phase handed out, not by the lifted flag, so a quick tap reported as Began
        // now survives the erase below and gets its Ended.
        f.finished = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
        f.reported = true;
        f.moved = false;
    }
    std::erase_if(fingers, [](const Finger& f) { return f.finished; });
}

} // namespace engine
