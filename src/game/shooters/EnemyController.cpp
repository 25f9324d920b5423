/*
 * Plays one side of the duel without a person. First awake settles the level, the wind and the
 * starting place; update then checks each frame whether a shot is due, and shootArrow carries it
 * through an optional step back, the swing and the launch. Two flags keep shots apart: canShoot,
 * private to this class, and isArrowInScene in the shared match state, which this code raises but
 * does not lower.
 */
#include "game/shooters/EnemyController.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "game/camera/CameraController.h"
#include "game/match/Difficulty.h"
#include "game/match/GameController.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"
#include "game/match/PlaySfx.h"
#include "game/projectiles/MainLauncherController.h"
#include "game/shooters/ChangeTurns.h"

#include <algorithm>
#include <iterator>

using engine::Routine;
using engine::Vec3;

namespace {

// The skill table, by enemySkillLevels: the most degrees a shot's angle is off either way, and the most
// wind (force units along +x), drawn as a whole number from 0. A level without wind draws none.
struct Skill {
    float shootAngleError;
    int mostWind;
};
constexpr Skill skills[] = {{1.5f, 19}, {0.7f, 6}, {0.4f, 2}, {0, 0}};
static_assert(std::size(skills) == EnemyController::skillLevelNames.size(), "one skill row per level");
// The skill table is indexed by a level's number, while the check above only compares row counts
// with the name list. Names in number order make row n, name n and level n the same level.
static_assert(
    [] {
        for (std::size_t level = 0; level < EnemyController::skillLevelNames.size(); ++level)
            if (EnemyController::skillLevelNames[level].second != static_cast<int>(level))
                return false;
        return true;
    }(),
    "the levels are named in the order of their numbers");

} // namespace

int EnemyController::windiestLevelWind() {
    int most = 0;
    for (const Skill& skill : skills)
        most = std::max(most, skill.mostWind);
    return most;
}

void EnemyController::fields(engine::Fields& f) {
    f("enemySkill", enemySkill, skillLevelNames);
    f("enemyHealth", enemyHealth);
    f("moveAfterEachHit", moveAfterEachHit);
    f("arrow", arrow, engine::required);
    f("enemyTurnPivot", enemyTurnPivot);
    f("enemyShootPosition", enemyShootPosition);
    f("shootSfx", shootSfx);
    f("hitSfx", hitSfx);
}

void EnemyController::awake() {
    // Switching the object off does not leave the method: the shared state below is still set in
    // the bird hunt, from the scene's own level.
    if (match::currentGameMode(gameObject().runtime()) == match::birdHuntMode)
        gameObject().setActive(false);
    canShoot = false;
    enemyCurrentHealth = enemyHealth;
    match::state(*this).isEnemyDead = false;
    gotLastHit = false;
    engine::Runtime& runtime = gameObject().runtime();
    gc = runtime.findWithTag("GameController");
    cam = runtime.findWithTag("MainCamera");
    // The level chosen on the menu, when there is one, over the scene's own.
    if (const auto chosen = match::chosenLevel(gameObject().runtime());
        chosen && match::currentGameMode(gameObject().runtime()) == match::duelMode)
        enemySkill = static_cast<enemySkillLevels>(*chosen);
    // Looked up only after the menu's choice has replaced enemySkill, or the error and wind would
    // belong to the scene's level.
    const Skill& skill = skills[enemySkill];
    shootAngleError = skill.shootAngleError;
    match::state(*this).fakeWindPower =
        skill.mostWind > 0 ? static_cast<float>(engine::Random::range(0, skill.mostWind)) : 0;
    setStartingPosition();
}

void EnemyController::setStartingPosition() {
    const Vec3 position = transform().position();
    transform().setPosition({static_cast<float>(engine::Random::range(15, 59)), position.y, position.z});
}

void EnemyController::start() { startRoutine(reactiveEnemyShoot()); }

void EnemyController::update() {
    if (!match::state(*this).gameIsStarted || match::state(*this).gameIsFinished)
        return;
    // Health that a hit took below zero, say 10 - 25 = -15, is put back to 0. The return comes
    // before the shot check, so a dead enemy starts no throw.
    if (enemyCurrentHealth <= 0) {
        engine::log("Enemy is dead...");
        enemyCurrentHealth = 0;
        match::state(*this).isEnemyDead = true;
        return;
    }
    // Between two players a person aims this figure; the marksman stands by.
    if (match::state(*this).gameMode == match::twoPlayersMode)
        return;
    if (match::state(*this).enemysTurn && !match::state(*this).isArrowInScene &&
        !match::state(*this).noMoreShooting && canShoot)
        startRoutine(shootArrow());
}

Routine EnemyController::shootArrow() {
    if (!canShoot)
        co_return;
    // Until isArrowInScene goes up further down, this flag alone keeps update from starting a
    // second shot, and the step back can put that off by about three seconds.
    canShoot = false;
    if (moveAfterEachHit && gotLastHit) {
        co_await engine::wait(2);
        const float startX = transform().position().x;
        const float endX = startX + static_cast<float>(engine::Random::range(4, 8));
        float a = 0;
        do {
            a += engine::Time::deltaTime();
            const Vec3 position = transform().position();
            // The cap ends the step exactly: from 30 to 36, a = 0.5 gives 33 and a last a of 1.02
            // still gives 36.
            transform().setPosition({startX + (endX - startX) * std::min(a, 1.0f), position.y, position.z});
            co_await engine::nextFrame();
        } while (a < 1);
        gotLastHit = false;
    }
    // Raised about two seconds before the projectile exists, so PlayerController::mayAim already
    // refuses a throw during the swing.
    match::state(*this).isArrowInScene = true;
    co_await engine::wait(0.95f);

    // The swing is for show: the launcher gets finalAngle, drawn separately below, so an arm at
    // -70 may go with a shot of 61 degrees.
    const float target = -static_cast<float>(engine::Random::range(55, 74));
    float t = 0;
    do {
        t += engine::Time::deltaTime();
        if (enemyTurnPivot)
            enemyTurnPivot->transform().setEulerAngles({0, 0, engine::smoothstep(0, target, t)});
        co_await engine::nextFrame();
    } while (t < 1);

    engine::log("Enemy Fired!");
    playRandomSfx(gameObject(), shootSfx);
    const Vec3 from =
        enemyShootPosition ? enemyShootPosition->transform().position() : transform().position();
    engine::GameObject& projectile = engine::instantiate(*arrow, from, engine::eulerToQuat({0, 0, -45}));
    projectile.name = "EnemyProjectile";
    const float finalAngle = baseShootAngle + engine::Random::range(-shootAngleError, shootAngleError);
    if (auto* launcher = projectile.getComponent<MainLauncherController>()) {
        launcher->ownerID = 1;
        launcher->enemyShootAngle = finalAngle;
    }
    engine::log("Final enemy shoot angle: " + std::to_string(finalAngle));
    if (auto* follower = cam ? cam->getComponent<CameraController>() : nullptr)
        follower->targetToFollow = &projectile;
    // This raises canShoot after two seconds, but the next shot also waits in update for the
    // enemy's turn and for isArrowInScene to drop.
    startRoutine(reactiveEnemyShoot());
    startRoutine(resetBodyRotation());
}

Routine EnemyController::reactiveEnemyShoot() {
    co_await engine::wait(2);
    canShoot = true;
}

Routine EnemyController::resetBodyRotation() {
    co_await engine::wait(1.5f);
    if (enemyTurnPivot)
        enemyTurnPivot->transform().setEulerAngles({0, 0, 0});
}

// The leading :: is needed: the plain name would find this method, which takes no arguments, and
// not the shared function.
void EnemyController::changeTurns() {
    ::changeTurns(gameObject().runtime(), "enemyCurrentHealth", enemyCurrentHealth,
                  gc ? gc->getComponent<GameController>() : nullptr);
}

void EnemyController::playRandomHitSound() { playRandomSfx(gameObject(), hitSfx); }
