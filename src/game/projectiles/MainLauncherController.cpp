#include "game/projectiles/MainLauncherController.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"
#include "game/projectiles/MasterWeaponManager.h"
#include "game/shooters/EnemyController.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Vec3;

namespace {

constexpr float degreesPerRadian = 57.29578f;
// The factor on the angle in the sine that sets the enemy's launch speed.
constexpr float enemySpeedSlope = 1.05f;

// Seconds a projectile lives at most.
constexpr float lifetime = 45;
// Below this height a projectile has left the play area, in every mode.
constexpr float lowestY = -8;
// In the bird hunt a projectile goes once older than this many seconds, or beyond the visible area.
constexpr float huntLifetime = 2;
constexpr float huntRightmostX = 12.5f;
constexpr float huntHighestY = 8.5f;

bool stillOrNone(const engine::Rigidbody* body) {
    return !body || glm::dot(body->velocity(), body->velocity()) < 1e-10f;
}

// How far up a figure's hit zones, from their lowest point, the enemy's calibrated shot goes through it.
// The shot comes down steeply from the enemy's side: aimed at the middle it would still strike from about a
// unit short to a unit long, wider than the hard level's angle error and wind ever carry it, and hard would
// play as Deadeye. Aimed low, a shot the wind or a steep angle carries short passes in front of the legs,
// while one that flies long still meets the body higher up.
constexpr float aimHeight = 0.25f;

// The point `aimHeight` up a figure's box colliders (its hit zones), between their lowest and highest
// point; the figure's own position when it has none.
Vec3 aimPointOf(const engine::GameObject& figure) {
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    const auto span = [&](const auto& self, const engine::GameObject& part) -> void {
        if (const auto* box = part.getComponent<engine::BoxCollider>()) {
            const engine::Transform& at = part.transform();
            const float centre = (at.position() + at.rotation() * (box->center() * at.lossyScale())).y;
            const float half = std::abs(box->size().y * at.lossyScale().y) / 2;
            low = std::min(low, centre - half);
            high = std::max(high, centre + half);
        }
        for (const engine::Transform* child : part.transform().children())
            self(self, child->gameObject());
    };
    span(span, figure);
    const Vec3 position = figure.transform().position();
    return low <= high ? Vec3{position.x, low + (high - low) * aimHeight, position.z} : position;
}

} // namespace

void MainLauncherController::fields(engine::Fields& f) {
    f("collisionCheckDelay", collisionCheckDelay);
    f("bloodFx", bloodFx);
    f("trailFx", trailFx);
    f("explosionFx", explosionFx);
    f("landSfx", landSfx);
    f("rockSfx", rockSfx);
    f("explosionShake", explosionShake);
    f("arrowType", arrowType, MasterWeaponManager::names);
}

void MainLauncherController::awake() {
    if (match::currentGameMode(gameObject().runtime()) == match::birdHuntMode)
        bypassCode = true;
    engine::Runtime& runtime = gameObject().runtime();
    enemy = runtime.findWithTag("enemy");
    player = runtime.findWithTag("Player");
    body = getComponent<engine::Rigidbody>();
    match::state(*this).damage = MasterWeaponManager::kindOf(arrowType).damage;
}

void MainLauncherController::start() {
    stopUpdate = false;
    // The scene's own clock, so a match plays the same whenever in the run it starts.
    timeOfShot = engine::Time::timeSinceLevelLoad();
    if (ownerID == 0 || ownerID == 2 || ownerID == secondPlayerOwner) {
        if (body && glm::length(playerShootVector) > 0)
            body->addForce(playerShootVector, engine::ForceMode::Impulse);
        if (body && ownerID != 2 && match::state(*this).refereed)
            body->addForce({match::state(*this).fakeWindPower, 0, 0}, engine::ForceMode::Force);
    } else if (ownerID == 1) {
        enemyShoot();
    }
}

// The enemy's speed follows 1 / sin(1.05 θ): s² = D·g / sin(1.05 θ). D is chosen so that a shot at the
// centre of the skill bands goes through the aim point on the player's figure, dx away and dy above:
// D = s₀²·sin(1.05 θ₀) / g with s₀² = g·dx² / (2·cos²θ₀·(dx·tanθ₀ − dy)), θ₀ = 61.5 degrees.
// Away from θ₀ the range drifts by about 3 % per degree, so each skill's angle error misses as it should.
// The launch vector is taken in the world's axes, up and towards the player; turned by the copy's own
// −45° it would go up and away.
void MainLauncherController::enemyShoot() {
    if (!body || !player)
        return;
    const Vec3 to = aimPointOf(*player) - transform().position();
    const float dx = std::abs(to.x);
    const float g = -gameObject().runtime().physics().gravity().y;
    const float centre = EnemyController::baseShootAngle / degreesPerRadian;
    const float rise = dx * std::tan(centre) - to.y;
    const float theta = enemyShootAngle / degreesPerRadian;
    const float slope = std::sin(enemySpeedSlope * theta);
    if (rise <= 0 || g <= 0 || slope <= 0)
        return;
    const float centreSpeedSquared = g * dx * dx / (2 * std::cos(centre) * std::cos(centre) * rise);
    const float calibratedDistance = centreSpeedSquared * std::sin(enemySpeedSlope * centre) / g;
    const float s = std::sqrt(calibratedDistance * g / slope);
    body->setVelocity({-std::cos(theta) * s, std::sin(theta) * s, 0});
    body->addForce({match::state(*this).fakeWindPower, 0, 0}, engine::ForceMode::Force);
}

void MainLauncherController::update() {
    const MasterWeaponManager::Kind& kind = MasterWeaponManager::kindOf(arrowType);
    switch (kind.flight) {
    case MasterWeaponManager::Flight::AlongPath:
        manageArrowRotation();
        break;
    case MasterWeaponManager::Flight::Spins:
        rotateWeapon(kind.spinSpeed);
        break;
    case MasterWeaponManager::Flight::Still:
        break;
    }
    if (kind.tapDetonates)
        explodeOnTouch();
    if (gameObject().isBeingDestroyed())
        return;
    const Vec3 position = transform().position();
    if (bypassCode && (engine::Time::timeSinceLevelLoad() > timeOfShot + huntLifetime ||
                       position.x > huntRightmostX || position.y > huntHighestY)) {
        match::state(*this).isArrowInScene = false;
        engine::destroy(gameObject());
        return;
    }
    if (position.y < lowestY || engine::Time::timeSinceLevelLoad() >= timeOfShot + lifetime) {
        endTurnAsMiss();
        engine::destroy(gameObject());
    }
}

// A duel projectile that goes without having landed or hit would leave its turn open for good.
void MainLauncherController::endTurnAsMiss() {
    if (turnIsOver || bypassCode || (ownerID != 0 && ownerID != 1 && ownerID != secondPlayerOwner))
        return;
    turnIsOver = true;
    match::state(*this).isArrowInScene = false;
    record("miss", 0, transform().position());
    handTurnTo(ownerID == 0 ? enemy.get() : player.get());
}

void MainLauncherController::manageArrowRotation() {
    if (stopUpdate || stillOrNone(body.get()))
        return;
    v = body->velocity();
    if (ownerID == 0 || ownerID == 2) {
        zDir = 180 + std::atan2(v.y, v.x) * degreesPerRadian;
        yDir = std::atan2(v.z, v.x) * degreesPerRadian;
        transform().setEulerAngles({0, -yDir, zDir});
    } else if (ownerID == 1 || ownerID == secondPlayerOwner) {
        zDir = std::atan2(v.y, v.x) * degreesPerRadian;
        yDir = std::atan2(v.z, v.x) * degreesPerRadian;
        transform().setEulerAngles({0, yDir, -zDir});
    }
}

void MainLauncherController::rotateWeapon(float rotationSpeed) {
    if (stopUpdate || stillOrNone(body.get()))
        return;
    transform().setEulerAngles({0, 180, engine::Time::timeSinceLevelLoad() * rotationSpeed});
}
