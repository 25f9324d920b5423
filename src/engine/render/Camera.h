#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace engine {

class Runtime;

// An orthographic camera: it sees at least a box `orthographicSize` world units above and below its position
// and Screen::aspect times that to each side; a wider game view shows more to the sides, a narrower one more
// above and below, so the box is never cut. It looks along its object's forward axis (+z unrotated; the game
// plays in the x-y plane with the camera at negative z). Its transform's scale is ignored. There is no near
// or far plane. Screen points are game-view pixels with the origin at the bottom left, as the pointer is.
class Camera : public Component {
public:
    static constexpr std::string_view typeId = "Camera";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // Half the view's height, world units.
    float orthographicSize = 5;
    // Fills the game view before the world is drawn.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The enabled camera on the object tagged "MainCamera", else the first camera switched on; null when no
    // camera is enabled. Of the current runtime, or of the one given.
    static Camera* main();
    static Camera* main(const Runtime& runtime);

    // Where the view is drawn from, besides the object's position: a shake moves the picture, not the camera.
    Vec2 viewOffset{0};

    // Half the width and height of what the camera sees at the current game view, world units.
    Vec2 halfExtents() const;
    // Game-view pixels per world unit at the current game view.
    float pixelsPerUnit() const;

    // World units to screen points: x and y in game-view pixels, z the distance in front of the camera.
    glm::mat4 worldToScreenMatrix() const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    // The inverse: a screen point and a distance in front of the camera to a world position.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    // The ray through a screen point: it starts on the camera's plane and runs along its forward axis.
    Ray screenPointToRay(Vec2 screen) const;
};

} // namespace engine
