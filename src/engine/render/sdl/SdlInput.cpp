#include "engine/render/sdl/SdlInput.h"

#include <algorithm>

namespace engine {

Vec2 SdlInput::fromOutput(Vec2 pixels) const {
    const PixelRect& view = geometry.gameView;
    return {pixels.x - view.x, view.y + view.height - pixels.y};
}

Vec2 SdlInput::fromPoints(float x, float y) const {
    const Vec2 pixelsPerPoint = geometry.outputPixels / glm::max(geometry.windowPoints, Vec2{1});
    return fromOutput(Vec2{x, y} * pixelsPerPoint);
}

SdlInput::Finger* SdlInput::finger(SDL_FingerID id) {
    const auto found = std::find_if(fingers.begin(), fingers.end(),
                                    [id](const Finger& f) { return f.id == id && !f.lifted && !f.canceled; });
    return found == fingers.end() ? nullptr : &*found;
}

void SdlInput::press(Holder by, Vec2 position) {
    holder = by;
    pointer = position;
    edges.push_back(true);
}

void SdlInput::release() {
    holder = Holder::None;
    pointerFinger.reset();
    edges.push_back(false);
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
        if (event.type == SDL_MOUSEBUTTONDOWN && holder == Holder::None)
            press(Holder::Mouse, fromPoints(static_cast<float>(button.x), static_cast<float>(button.y)));
        else if (event.type == SDL_MOUSEBUTTONUP && holder == Holder::Mouse)
            release();
        break;
    }
    case SDL_KEYDOWN:
        if (!event.key.repeat &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
            ++escapes;
        else if (!event.key.repeat && event.key.keysym.sym >= SDLK_1 && event.key.keysym.sym <= SDLK_9)
            numberKeys.push_back(event.key.keysym.sym - SDLK_0);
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

void SdlInput::handleFinger(const SDL_TouchFingerEvent& event) {
    const Vec2 position = fromOutput(Vec2{event.x, event.y} * geometry.outputPixels);
    if (event.type == SDL_FINGERDOWN) {
        int smallest = 0;
        while (std::any_of(fingers.begin(), fingers.end(),
                           [smallest](const Finger& f) { return f.fingerId == smallest; }))
            ++smallest;
        fingers.push_back({event.fingerId, smallest, position});
        if (holder == Holder::None) {
            pointerFinger = event.fingerId;
            press(Holder::Finger, position);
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
        held = edges.front();
        (held ? state.pressed : state.released) = true;
        edges.pop_front();
    }
    state.held = held;
    state.pointer = pointer;
    state.escapePressed = escapes > 0;
    escapes -= escapes > 0 ? 1 : 0;
    state.numberKeyPressed = numberKeys.empty() ? 0 : numberKeys.front();
    if (!numberKeys.empty())
        numberKeys.pop_front();
    state.touches.clear();
    for (Finger& f : fingers) {
        TouchPhase phase = TouchPhase::Stationary;
        if (!f.reported)
            phase = TouchPhase::Began;
        else if (f.canceled)
            phase = TouchPhase::Canceled;
        else if (f.lifted)
            phase = TouchPhase::Ended;
        else if (f.moved)
            phase = TouchPhase::Moved;
        state.touches.push_back({f.fingerId, f.position, phase});
        f.finished = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
        f.reported = true;
        f.moved = false;
    }
    std::erase_if(fingers, [](const Finger& f) { return f.finished; });
}

} // namespace engine
