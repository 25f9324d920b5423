/*
 * Repeats a throw through coroutines that share one flag, canShoot. While the flag is up, update
 * starts shootArrow; the shot takes it down, swings the arm, launches a projectile, then starts
 * one routine that raises the flag again and another that lowers the arm. Nothing here waits for
 * the projectile to land.
 */
#include "game/shooters/DemoCharacter.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "game/match/PlaySfx.h"
#include "game/projectiles/MainLauncherController.h"

#include <string>

using engine::Routine;
using engine::Vec3;

void DemoCharacter::fields(engine::Fields& f) {
    f("weapons", weapons, engine::required);
    f("enemyTurnPivot", enemyTurnPivot, engine::required);
    f("enemyShootPosition", enemyShootPosition, engine::required);
    f("shootSfx", shootSfx);
    f("startDelay", startDelay);
    f("launch", launch);
}

void DemoCharacter::awake() {
    shootAngleError = 1.5f;
    canShoot = startDelay <= 0;
}

// The delayed path starts the later arming itself once its wait is over, so both paths end up with
// the same two cycles.
void DemoCharacter::start() { startRoutine(startDelay > 0 ? armAfterDelay() : reactiveEnemyShoot()); }

void DemoCharacter::update() {
    if (canShoot)
        startRoutine(shootArrow());
}

Routine DemoCharacter::shootArrow() {
    if (!canShoot)
        co_return;
    // Taken down before the first wait: the swing lasts about three seconds, and update would
    // otherwise start another shot during it.
    canShoot = false;
    co_await engine::wait(1.95f);

    const float target = static_cast<float>(engine::Random::range(55, 74));
    float t = 0;
    do {
        t += engine::Time::deltaTime();
        enemyTurnPivot->transform().setLocalEulerAngles({0, 0, engine::smoothstep(0, target, t)});
        co_await engine::nextFrame();
    } while (t < 1);

    engine::log("Fire!");
    playRandomSfx(gameObject(), shootSfx);
    // Angles, impulse and the copy's turn are the figure's own, so a figure turned to face the other way
    // throws that way.
    const engine::Quat facing = transform().rotation();
    const engine::Prefab& weapon =
        *weapons[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(weapons.size()) - 1))];
    engine::GameObject& projectile = engine::instantiate(weapon, enemyShootPosition->transform().position(),
                                                         facing * engine::eulerToQuat({0, 0, -45}));
    projectile.name = "EnemyProjectile";
    auto& launcher = *projectile.getComponent<MainLauncherController>();
    launcher.ownerID = 2;
    // With the default launch, a figure turned half about y gets about (-1.2, 0.84, 0).
    launcher.playerShootVector = facing * launch;
    // The duel plays in the x-y plane; a half turn about y leaves a rounding error in depth.
    launcher.playerShootVector.z = 0;
    launcher.enemyShootAngle = baseShootAngle + engine::Random::range(-shootAngleError, shootAngleError);
    engine::log("Final enemy shoot angle: " + std::to_string(launcher.enemyShootAngle));

    startRoutine(reactiveEnemyShoot());
    startRoutine(resetBodyRotation());
}

Routine DemoCharacter::reactiveEnemyShoot() {
    co_await engine::wait(5);
    canShoot = true;
}

Routine DemoCharacter::armAfterDelay() {
    co_await engine::wait(startDelay);
    canShoot = true;
    startRoutine(reactiveEnemyShoot());
}

Routine DemoCharacter::resetBodyRotation() {
    co_await engine::wait(0.5f);
    // Read after the pause, so the arm eases back from wherever it then stands; at double rate the
    // return takes about half a second.
    const float a0 = enemyTurnPivot->transform().localEulerAngles().z;
    float t = 0;
    do {
        t += 2 * engine::Time::deltaTime();
        enemyTurnPivot->transform().setLocalEulerAngles({0, 0, engine::smoothstep(a0, 0, t)});
        co_await engine::nextFrame();
    } while (t < 1);
}
