/*
 * Registers cameras with the runtime as they are switched on and off, and maps between world units
 * and game-view pixels. The mappings rest on pixelsPerUnit and worldToScreenMatrix, which are
 * worked out afresh on each call from the runtime's screen size and the transform, so there is no
 * cached matrix to refresh when either changes.
 */
#include "engine/render/Camera.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Camera::fields(Fields& f) {
    f("orthographicSize", orthographicSize);
    f("backgroundColor", backgroundColor);
}

void Camera::onEnable() { gameObject().runtime().cameras().add(*this); }

void Camera::onDisable() { gameObject().runtime().cameras().remove(*this); }

Camera* Camera::main() { return main(Runtime::current()); }

Camera* Camera::main(const Runtime& runtime) {
    Camera* first = nullptr;
    for (Camera* camera : runtime.cameras().all()) {
        if (!camera->isActiveAndEnabled())
            continue;
        if (camera->gameObject().tag == "MainCamera")
            return camera;
        if (!first)
            first = camera;
    }
    return first;
}

float Camera::pixelsPerUnit() const {
    const Vec2 view = gameObject().runtime().screenSize();
    // The smaller scale keeps the whole 16:9 box in view. With orthographicSize 5, a 1280x720 view
    // gives 72 from both terms; 960x720 gives 72 and 54, so 54 is used and more shows above and
    // below.
    return std::min(view.y / (2 * orthographicSize), view.x / (2 * orthographicSize * Screen::aspect));
}

Vec2 Camera::halfExtents() const { return gameObject().runtime().screenSize() / (2 * pixelsPerUnit()); }

glm::mat4 Camera::worldToScreenMatrix() const {
    const Vec2 view = gameObject().runtime().screenSize();
    const float pixelsPerUnit = this->pixelsPerUnit();
    const glm::mat4 pose = glm::translate(glm::mat4{1}, transform().position() + Vec3{viewOffset, 0}) *
                           glm::mat4_cast(transform().rotation());
    // z is left unscaled, so the depth of a screen point stays in world units.
    const glm::mat4 toPixels =
        glm::scale(glm::translate(glm::mat4{1}, Vec3{view / 2.0f, 0}), Vec3{pixelsPerUnit, pixelsPerUnit, 1});
    return toPixels * glm::inverse(pose);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    return Vec3{worldToScreenMatrix() * glm::vec4{world, 1}};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    return Vec3{glm::inverse(worldToScreenMatrix()) * glm::vec4{screen, 1}};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    return Ray{screenToWorldPoint({screen, 0}), transform().forward()};
}

} // namespace engine
