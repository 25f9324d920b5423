#include "DuelAim.h"

#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/shooters/PlayerController.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;
using engine::Vec3;

namespace {

// The mass the player's projectile template gives its body (1 when it names none).
float projectileMass(const engine::Prefab& arrow) {
    for (const auto& component : arrow.description.value("components", nlohmann::json::array()))
        if (component.value("type", "") == "Rigidbody")
            return component.value("mass", 1.0f);
    return 1;
}

// Where the projectile leaves when the arm is turned to `degrees`.
Vec2 launchPoint(const PlayerController& shooter, float degrees) {
    if (!shooter.playerTurnPivot || !shooter.playerShootPosition)
        return Vec2{shooter.transform().position()};
    const engine::Transform& pivot = shooter.playerTurnPivot->transform();
    const Vec3 local = glm::inverse(pivot.rotation()) *
                       (shooter.playerShootPosition->transform().position() - pivot.position());
    return Vec2{pivot.position() + engine::eulerToQuat({0, 0, degrees}) * local};
}

} // namespace

std::optional<PlannedDrag> DuelAim::plan(engine::Runtime& runtime, std::mt19937_64& random) {
    engine::GameObject* player = runtime.findWithTag("Player");
    engine::GameObject* enemy = runtime.findWithTag("enemy");
    auto* shooter = player ? player->getComponent<PlayerController>() : nullptr;
    if (!shooter || !enemy || !shooter->arrow)
        return std::nullopt;

    const float degrees = std::uniform_real_distribution<float>{38, 55}(random);
    const float miss = std::normal_distribution<float>{0, rangeError}(random);
    const Vec2 from = launchPoint(*shooter, degrees);
    const Vec2 target = Vec2{enemy->transform().position()} + Vec2{miss, 0};
    const float radians = glm::radians(degrees);
    const float x = target.x - from.x;
    const float y = target.y - from.y;
    const float g = -runtime.physics().gravity().y;
    const float rise = x * std::tan(radians) - y;
    const float speed =
        rise > 0 ? std::sqrt(g * x * x / (2 * std::cos(radians) * std::cos(radians) * rise)) : 0;

    // A release gives the impulse (power + base) / 50 along the drag; a drag of 4 units is full power.
    const float impulse = speed * projectileMass(*shooter->arrow);
    const float power = std::clamp(impulse * 50 - static_cast<float>(shooter->baseShootPower), 16.0f, 100.0f);
    const float length = power / 100 * 4;
    const Vec2 direction{std::cos(radians), std::sin(radians)};
    const Vec2 press = Vec2{player->transform().position()} + Vec2{3, 2.5f};
    return PlannedDrag{press, press - direction * length};
}
