#include "game/projectiles/MainLauncherController.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/GameController.h"
#include "game/match/MatchSettings.h"
#include "game/projectiles/MasterWeaponManager.h"
#include "game/shooters/EnemyController.h"

#include <cmath>

using engine::Vec3;

namespace {

constexpr float degreesPerRadian = 57.29578f;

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

} // namespace

void MainLauncherController::fields(engine::Fields& f) {
    f("collisionCheckDelay", collisionCheckDelay);
    f("bloodFx", bloodFx);
    f("trailFx", trailFx);
    f("explosionFx", explosionFx);
    f("landSfx", landSfx);
    f("rockSfx", rockSfx);
    f("explosionShake", explosionShake);
    f("arrowType", arrowType,
      {{"Arrow", Arrow}, {"Grenade", Grenade}, {"Sword", Sword}, {"Axe", Axe}, {"Bomb", Bomb}});
}

void MainLauncherController::awake() {
    if (match::storedGameMode() == match::birdHuntMode)
        bypassCode = true;
    engine::Runtime& runtime = gameObject().runtime();
    enemy = runtime.findWithTag("enemy");
    player = runtime.findWithTag("Player");
    body = getComponent<engine::Rigidbody>();
    // The weapon damage table, by arrowType.
    static const int* const damageOf[] = {
        &MasterWeaponManager::arrowDamage, &MasterWeaponManager::grenadeDamage,
        &MasterWeaponManager::swordDamage, &MasterWeaponManager::axeDamage, &MasterWeaponManager::bombDamage};
    damage = *damageOf[arrowType];
}

void MainLauncherController::start() {
    stopUpdate = false;
    timeOfShot = engine::Time::time();
    if (ownerID == 0 || ownerID == 2) {
        if (body && glm::length(playerShootVector) > 0)
            body->addForce(playerShootVector, engine::ForceMode::Impulse);
    } else if (ownerID == 1) {
        enemyShoot();
    }
    engine::destroy(gameObject(), lifetime);
}

// The speed that carries a shot leaving at θ from here to the player's point, dx away and dy above:
// s² = g·dx² / (2·cos²θ·(dx·tanθ − dy)), which on level ground is d·g / sin(2θ). The launch vector is taken
// in the world's axes, up and towards the player; turned by the copy's own −45° it would go up and away.
void MainLauncherController::enemyShoot() {
    if (!body || !player)
        return;
    const Vec3 to = player->transform().position() - transform().position();
    const float dx = std::abs(to.x);
    const float g = -gameObject().runtime().physics().gravity().y;
    const float theta = enemyShootAngle / degreesPerRadian;
    const float rise = dx * std::tan(theta) - to.y;
    if (rise <= 0 || g <= 0)
        return;
    const float s = std::sqrt(g * dx * dx / (2 * std::cos(theta) * std::cos(theta) * rise));
    body->setVelocity({-std::cos(theta) * s, std::sin(theta) * s, 0});
    body->addForce({EnemyController::fakeWindPower, 0, 0}, engine::ForceMode::Force);
}

void MainLauncherController::update() {
    switch (arrowType) {
    case Arrow:
        manageArrowRotation();
        break;
    case Axe:
        rotateWeapon(500);
        break;
    case Bomb:
        rotateWeapon(150);
        explodeOnTouch();
        break;
    case Grenade:
    case Sword:
        break;
    }
    if (gameObject().isBeingDestroyed())
        return;
    const Vec3 position = transform().position();
    if (bypassCode && (engine::Time::time() > timeOfShot + huntLifetime || position.x > huntRightmostX ||
                       position.y > huntHighestY)) {
        GameController::isArrowInScene = false;
        engine::destroy(gameObject());
        return;
    }
    if (position.y < lowestY)
        engine::destroy(gameObject());
}

void MainLauncherController::manageArrowRotation() {
    if (stopUpdate || stillOrNone(body.get()))
        return;
    v = body->velocity();
    if (ownerID == 0 || ownerID == 2) {
        zDir = 180 + std::atan2(v.y, v.x) * degreesPerRadian;
        yDir = std::atan2(v.z, v.x) * degreesPerRadian;
        transform().setEulerAngles({0, -yDir, zDir});
    } else if (ownerID == 1) {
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
