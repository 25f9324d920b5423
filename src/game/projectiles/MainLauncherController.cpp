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
    switch (arrowType) {
    case Arrow:
        damage = MasterWeaponManager::arrowDamage;
        break;
    case Grenade:
        damage = MasterWeaponManager::grenadeDamage;
        break;
    case Sword:
        damage = MasterWeaponManager::swordDamage;
        break;
    case Axe:
        damage = MasterWeaponManager::axeDamage;
        break;
    case Bomb:
        damage = MasterWeaponManager::bombDamage;
        break;
    }
}

void MainLauncherController::start() {
    stopUpdate = false;
    // The scene's own clock, so a match plays the same whenever in the run it starts.
    timeOfShot = engine::Time::timeSinceLevelLoad();
    if (ownerID == 0 || ownerID == 2 || ownerID == secondPlayerOwner) {
        if (body && glm::length(playerShootVector) > 0)
            body->addForce(playerShootVector, engine::ForceMode::Impulse);
    } else if (ownerID == 1) {
        enemyShoot();
    }
    engine::destroy(gameObject(), 45);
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
    if (bypassCode &&
        (engine::Time::timeSinceLevelLoad() > timeOfShot + 2 || position.x > 12.5f || position.y > 8.5f)) {
        GameController::isArrowInScene = false;
        engine::destroy(gameObject());
        return;
    }
    if (position.y < -8)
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
