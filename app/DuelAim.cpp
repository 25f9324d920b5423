/*
 * Plans one bot shot as a drag. It picks who throws at whom, draws an angle and a miss, solves the
 * drag-free arc for the launch speed, and turns that into a drag. With no usable thrower or target
 * it returns nothing, before any random draw.
 */
#include "DuelAim.h"

#include "ShotGeometry.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"
#include "game/shooters/PlayerController.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

std::optional<PlannedDrag> DuelAim::plan(engine::Runtime& runtime, std::mt19937_64& random) {
    engine::GameObject* player = runtime.findWithTag("Player");
    engine::GameObject* enemy = runtime.findWithTag("enemy");
    // Between two players the bot plays the second one too, aiming back at the first.
    const bool second =
        match::state(runtime).gameMode == match::twoPlayersMode && match::state(runtime).enemysTurn;
    engine::GameObject* thrower = second ? enemy : player;
    engine::GameObject* aimedAt = second ? player : enemy;
    auto* shooter = thrower ? thrower->getComponent<PlayerController>() : nullptr;
    if (!shooter || !aimedAt || !shooter->arrow || !shooter->enabled())
        return std::nullopt;

    const float degrees = engine::Random::range(random, 38.0f, 55.0f);
    const float miss = engine::Random::normal(random, 0, rangeError);
    // The launch point depends on the angle, so the angle is drawn first.
    const Vec2 from = launchPoint(*shooter, degrees);
    const Vec2 target = Vec2{aimedAt->transform().position()} + Vec2{miss, 0};
    const float radians = glm::radians(degrees);
    const float x = std::abs(target.x - from.x);
    const float y = target.y - from.y;
    const float g = -runtime.physics().gravity().y;
    // How far the straight line of aim passes above the target. At 45 degrees with x 10, y 0 and g
    // 10, rise is 10 and speed 10. At zero or below no speed reaches the target.
    const float rise = x * std::tan(radians) - y;
    const float speed =
        rise > 0 ? std::sqrt(g * x * x / (2 * std::cos(radians) * std::cos(radians) * rise)) : 0;

    return dragFor(*shooter, degrees, std::clamp(powerForSpeed(*shooter, speed), 16.0f, 100.0f));
}
