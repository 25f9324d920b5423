#include "engine/Input.h"

#include "engine/Runtime.h"

namespace engine {

bool Input::getMouseButton(int button) { return button == 0 && Runtime::current().input().held; }
bool Input::getMouseButtonDown(int button) { return button == 0 && Runtime::current().input().pressed; }
bool Input::getMouseButtonUp(int button) { return button == 0 && Runtime::current().input().released; }
Vec2 Input::mousePosition() { return Runtime::current().input().pointer; }
int Input::touchCount() { return static_cast<int>(Runtime::current().input().touches.size()); }
bool Input::escapePressed() { return Runtime::current().input().escapePressed; }
int Input::numberKeyPressed() { return Runtime::current().input().numberKeyPressed; }
const Touch& Input::getTouch(int index) {
    return Runtime::current().input().touches.at(static_cast<std::size_t>(index));
}

} // namespace engine
