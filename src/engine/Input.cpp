/*
 * Answers each static query from the current runtime's InputState at the moment of the call,
 * keeping no copy, so a current runtime must exist first.
 */
#include "engine/Input.h"

#include "engine/Runtime.h"

namespace engine {

// Any button but 0 gives false before the runtime is even looked up.
bool Input::getMouseButton(int button) { return button == 0 && Runtime::current().input().held; }
bool Input::getMouseButtonDown(int button) { return button == 0 && Runtime::current().input().pressed; }
bool Input::getMouseButtonUp(int button) { return button == 0 && Runtime::current().input().released; }
Vec2 Input::mousePosition() { return Runtime::current().input().pointer; }
Vec2 Input::mousePressPosition() {
    const InputState& state = Runtime::current().input();
    // A pressPosition left set without `pressed` is ignored. Pressed at (10, 10) with the pointer
    // now at (50, 10) gives (10, 10).
    return state.pressed ? state.pressPosition.value_or(state.pointer) : state.pointer;
}
int Input::touchCount() { return static_cast<int>(Runtime::current().input().touches.size()); }
bool Input::escapePressed() { return Runtime::current().input().escapePressed; }
int Input::numberKeyPressed() { return Runtime::current().input().numberKeyPressed; }
char Input::letterPressed() { return Runtime::current().input().letterPressed; }
bool Input::getKey(Key key) { return Runtime::current().input().keyHeld(key); }
bool Input::getKeyDown(Key key) { return Runtime::current().input().keyPressed(key); }
Vec2 Input::stick() { return Runtime::current().input().stick; }
const Touch& Input::getTouch(int index) {
    // A negative index wraps to a huge size_t, so at() throws std::out_of_range for -1 as it does
    // for touchCount().
    return Runtime::current().input().touches.at(static_cast<std::size_t>(index));
}

} // namespace engine
