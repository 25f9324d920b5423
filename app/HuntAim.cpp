#include "HuntAim.h"

#include "ShotGeometry.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/birdhunt/BirdsController.h"
#include "game/shooters/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <vector>

using engine::Vec2;

namespace {

// The bot's hand presses when it plans and lets go after its drag and hold, about 32 frames later.
constexpr float handDelay = 32.0f / 60;
// Flight times tried for the meeting point, seconds: a throw in the hunt lives 2 s at most.
constexpr float shortestFlight = 0.1f;
constexpr float longestFlight = 1.5f;
constexpr float flightStep = 0.02f;
// A bird past this |x| is about to leave the hunt; a throw above this height has left it.
constexpr float lastChanceX = 11.5f;
constexpr float topEdge = 8.5f;
constexpr float minPower = 16;
constexpr float maxPower = 100;

struct Bird {
    Vec2 position;
    Vec2 velocity;
};

// The birds still worth a throw (a hit bird's collider is off), nearest first.
std::vector<Bird> birdsInSight(engine::Runtime& runtime, Vec2 hunter) {
    std::vector<Bird> birds;
    for (engine::GameObject* object : runtime.findObjectsWithTag("bird")) {
        const auto* bird = object->getComponent<BirdsController>();
        const auto* body = object->getComponent<engine::Collider>();
        if (!bird || !body || !body->enabled())
            continue;
        const float speed = bird->birdSpeed * bird->speedRandomness;
        birds.push_back(
            {Vec2{object->transform().position()}, {bird->startingPosition.x > 0 ? -speed : speed, 0}});
    }
    std::sort(birds.begin(), birds.end(), [hunter](const Bird& a, const Bird& b) {
        return glm::distance(a.position, hunter) < glm::distance(b.position, hunter);
    });
    return birds;
}

struct Shot {
    float degrees;
    float power;
};

// The quickest throw that meets the bird where it will be, if one lies within the player's angles and powers.
std::optional<Shot> meet(const Bird& bird, const PlayerController& shooter, float gravity) {
    for (float flight = shortestFlight; flight <= longestFlight; flight += flightStep) {
        const Vec2 target = bird.position + bird.velocity * (handDelay + flight);
        if (std::abs(target.x) > lastChanceX || target.y > topEdge)
            continue;
        // The throw leaves from the end of the turned arm: aim from the middle of the quarter, then again
        // from the angle that gave.
        float degrees = 45;
        Vec2 velocity{0};
        for (int pass = 0; pass < 2; ++pass) {
            const Vec2 from = launchPoint(shooter, degrees);
            velocity = Vec2{target.x - from.x, target.y - from.y + gravity * flight * flight / 2} / flight;
            degrees = glm::degrees(std::atan2(velocity.y, velocity.x));
        }
        const float power = powerForSpeed(shooter, glm::length(velocity));
        if (degrees >= 0 && degrees <= 90 && power >= minPower && power <= maxPower)
            return Shot{degrees, power};
    }
    return std::nullopt;
}

} // namespace

std::optional<PlannedDrag> HuntAim::plan(engine::Runtime& runtime, std::mt19937_64& random) {
    engine::GameObject* player = runtime.findWithTag("Player");
    auto* shooter = player ? player->getComponent<PlayerController>() : nullptr;
    if (!shooter || !shooter->arrow)
        return std::nullopt;
    const float gravity = -runtime.physics().gravity().y;
    for (const Bird& bird : birdsInSight(runtime, Vec2{player->transform().position()})) {
        const auto shot = meet(bird, *shooter, gravity);
        if (!shot)
            continue;
        const float degrees = shot->degrees + engine::Random::normal(random, 0, angleError);
        const float power = shot->power + engine::Random::normal(random, 0, powerError);
        return dragFor(*shooter, std::clamp(degrees, 0.0f, 90.0f), std::clamp(power, minPower, maxPower));
    }
    return std::nullopt;
}
