/*
 * Turns a wanted throw into the point it leaves from and the pointer drag that makes it.
 * powerForSpeed() inverts the release formula, and the percentage it gives is what dragFor() takes
 * as the drag's length. For the second player the angle and the drag are mirrored in x.
 */
#include "ShotGeometry.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "game/shooters/PlayerController.h"

#include <cmath>

using engine::Vec2;
using engine::Vec3;

float projectileMass(const engine::Prefab& arrow) {
    for (const auto& component : arrow.description.value("components", nlohmann::json::array()))
        if (component.value("type", "") == "Rigidbody")
            return component.value("mass", 1.0f);
    return 1;
}

Vec2 launchPoint(const PlayerController& shooter, float degrees) {
    if (!shooter.playerTurnPivot || !shooter.playerShootPosition)
        return Vec2{shooter.transform().position()};
    const engine::Transform& pivot = shooter.playerTurnPivot->transform();
    // Undoing the pivot's present rotation leaves an offset fixed to the arm, so the result
    // doesn't depend on where the arm points now.
    const Vec3 local = glm::inverse(pivot.rotation()) *
                       (shooter.playerShootPosition->transform().position() - pivot.position());
    const float facing = shooter.secondPlayer ? -1.0f : 1.0f;
    return Vec2{pivot.position() + engine::eulerToQuat({0, 0, degrees * facing}) * local};
}

// A release gives the impulse (power + base) / 50 along the drag.
float powerForSpeed(const PlayerController& shooter, float speed) {
    const float impulse = speed * (shooter.arrow ? projectileMass(*shooter.arrow) : 1);
    // At speed 2 with mass 1 and a base of 20 this gives 2 * 50 - 20 = 80 percent.
    return impulse * 50 - static_cast<float>(shooter.baseShootPower);
}

PlannedDrag dragFor(const PlayerController& shooter, float degrees, float power) {
    const float radians = glm::radians(degrees);
    const float facing = shooter.secondPlayer ? -1.0f : 1.0f;
    const Vec2 direction{std::cos(radians) * facing, std::sin(radians)};
    // For a first player at the origin, 0 degrees and 50 percent press at (3, 2.5) and let go 2
    // units back, at (1, 2.5).
    const Vec2 press = Vec2{shooter.transform().position()} + Vec2{3 * facing, 2.5f};
    return PlannedDrag{press, press - direction * (power / 100 * 4)};
}
