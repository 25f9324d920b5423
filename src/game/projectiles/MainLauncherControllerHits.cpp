/*
 * Resolves what a flying projectile touches, or a tap that bursts it, into damage, effects and a
 * change of turn. A collision starts a routine that sorts the touched object by its tag; a tap
 * takes a separate path through the blast radius. Both clear the match state's isArrowInScene and
 * set turnIsOver, which keeps endTurnAsMiss from handing the turn on again. In a duel the shot is
 * recorded before changeTurns is called, so lastShot already describes it when the turn passes.
 */
#include "engine/Collision.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/CameraController.h"
#include "game/match/MatchState.h"
#include "game/match/PlaySfx.h"
#include "game/projectiles/BirdTarget.h"
#include "game/projectiles/MainLauncherController.h"
#include "game/projectiles/MasterWeaponManager.h"
#include "game/shooters/EnemyController.h"
#include "game/shooters/HitReaction.h"
#include "game/shooters/PlayerController.h"

#include <string>

using engine::Vec3;

namespace {

// Effects are spawned this much nearer to the camera than what was hit, so they show in front of it.
constexpr Vec3 towardsCamera{0, 0, -1.5f};

// The zone a hit-zone tag names: "enemyHead" and "playerHead" are the head.
std::string zoneOf(const std::string& tag) {
    // The match is on the end of the tag and case-sensitive. "enemyLeg" ends with "Leg", whose
    // first letter is then lowered to give "leg"; a tag with none of the three endings gives
    // "miss".
    for (const char* zone : {"Head", "Body", "Leg"})
        if (tag.ends_with(zone)) {
            std::string name{zone};
            name[0] = static_cast<char>(name[0] - 'A' + 'a');
            return name;
        }
    return "miss";
}

bool isOneOf(const std::string& tag, std::initializer_list<const char*> tags) {
    for (const char* candidate : tags)
        if (tag == candidate)
            return true;
    return false;
}

// What a projectile stuck in a hit zone holds on to: the art of the figure that the zone belongs to, which
// flinches and falls, so the projectile goes with it; a zone of no figure holds it itself. The zones stay
// where they are, so where a throw hits is the same as ever.
engine::Transform& holdOf(engine::GameObject& zone) {
    // Climbs from the zone towards the root. A HitReaction whose figure is empty does not end the
    // climb, so a parent further up can still supply the art.
    for (engine::Transform* at = &zone.transform(); at; at = at->parent())
        if (const auto* reaction = at->gameObject().getComponent<HitReaction>())
            if (engine::GameObject* art = reaction->figure.get())
                return art->transform();
    return zone.transform();
}

} // namespace

// A tap detonates a bomb in flight. Without an enemy in the scene (the hunt, the menu) the blast harms
// nobody and hands no turn over. The second player's bomb is aimed at the left-hand figure instead.
void MainLauncherController::explodeOnTouch() {
    // Only the frame in which the button goes down counts, and a refereed match ignores taps
    // altogether.
    if (!engine::Input::getMouseButtonDown(0) || match::state(*this).refereed)
        return;
    if (ownerID == secondPlayerOwner) {
        explodeNear(player ? player->getComponent<PlayerController>() : nullptr);
        return;
    }
    spawnExplosion(transform().position());
    auto* target = enemy ? enemy->getComponent<EnemyController>() : nullptr;
    bool reached = false;
    if (target) {
        // Measured between the two objects' positions, not their colliders; a distance equal to
        // the radius still counts as reached.
        const float r = glm::length(transform().position() - enemy->transform().position());
        engine::log("Bomb - distanceToTarget: " + std::to_string(r));
        reached = r <= MasterWeaponManager::bombExplosionRadius;
        if (reached) {
            target->enemyCurrentHealth -= MasterWeaponManager::bombExplosionDamage;
            target->gotLastHit = true;
            target->playRandomHitSound();
            react(enemy.get(), "", MasterWeaponManager::bombExplosionDamage, enemy->transform().position());
        }
    }
    engine::destroy(gameObject(), 0.01f);
    match::state(*this).isArrowInScene = false;
    // The object lives on for a moment after the delayed destroy, so this flag stops a later
    // update from ending the same turn as a miss.
    turnIsOver = true;
    if (target) {
        // A blast strikes no particular zone, so a hit is recorded as "body" with the bomb's
        // damage and anything further away as "miss" with 0.
        record(reached ? "body" : "miss", reached ? MasterWeaponManager::bombExplosionDamage : 0,
               transform().position());
        target->changeTurns();
    }
}

void MainLauncherController::explodeNear(PlayerController* target) {
    spawnExplosion(transform().position());
    // The test of `target` must come first: it was found through `player`, so `player` is read
    // only when it is known to exist.
    const bool reached = target && glm::length(transform().position() - player->transform().position()) <=
                                       MasterWeaponManager::bombExplosionRadius;
    if (reached) {
        target->playerCurrentHealth -= MasterWeaponManager::bombExplosionDamage;
        target->playRandomHitSound();
    }
    engine::destroy(gameObject(), 0.01f);
    match::state(*this).isArrowInScene = false;
    if (target) {
        record(reached ? "body" : "miss", reached ? MasterWeaponManager::bombExplosionDamage : 0,
               transform().position());
        target->changeTurns();
    }
}

void MainLauncherController::onCollisionEnter(const engine::Collision& collision) {
    // A collision may carry no contact points; the projectile's own position then stands in for
    // the place of the hit.
    const Vec3 point = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
    startRoutine(resolveContact(engine::Ref<engine::GameObject>{collision.gameObject}, point));
}

engine::Routine MainLauncherController::resolveContact(engine::Ref<engine::GameObject> touched, Vec3 point) {
    // A contact this early is dropped, not put off. With a launch at 12 s and a delay of 0.1 s,
    // nothing counts before 12.1 s. The test comes before isChecking is set, so an early contact
    // does not block the next one.
    if (engine::Time::timeSinceLevelLoad() < timeOfShot + collisionCheckDelay) {
        engine::log("Can't check for collision at this moment!");
        co_return;
    }
    // One contact is resolved at a time. A throw that touches the body and the head together takes
    // health only for the one that arrives first.
    if (isChecking)
        co_return;
    if (!touched)
        co_return;
    isChecking = true;
    const std::string tag = touched->tag;
    const MasterWeaponManager::Kind& kind = MasterWeaponManager::kindOf(arrowType);

    // A kind that does not land skips all three branches, so touching the ground or a figure
    // neither stops it nor ends its turn. A bird is still dealt with further down.
    if (isOneOf(tag, {"ground", "rock", "bird"}) && kind.lands) {
        freeze();
        if (kind.bursts) {
            spawnExplosion(point);
            engine::destroy(gameObject(), 0.01f);
        } else if (tag != "bird") {
            playSfx(gameObject(), tag == "rock" ? rockSfx : landSfx);
        }
        match::state(*this).isArrowInScene = false;
        turnIsOver = true;
        // Hunt shots and menu demo shots (owner 2) leave lastShot untouched.
        if (!bypassCode && ownerID != 2)
            record("miss", 0, point);
        if (!bypassCode)
            handTurnTo(ownerID == 1 || ownerID == secondPlayerOwner ? player.get()
                       : ownerID == 0                               ? enemy.get()
                                                                    : nullptr);
    } else if (isOneOf(tag, {"enemyBody", "enemyLeg", "enemyHead"}) && kind.lands) {
        // A zone without its duelist (a figure in the menu) harms nobody and hands no turn over.
        auto* target = enemy ? enemy->getComponent<EnemyController>() : nullptr;
        // Stops the physics before the projectile is attached, so that from here on it moves with
        // the figure.
        freeze();
        match::state(*this).isArrowInScene = false;
        turnIsOver = true;
        transform().setParent(&holdOf(*touched), true);
        if (kind.bursts) {
            spawnExplosion(point);
            engine::destroy(gameObject(), 0.01f);
        } else {
            spawnBlood(point, holdOf(*touched));
        }
        if (target) {
            // The damage comes from the match state, where awake put the value of this
            // projectile's kind.
            record(zoneOf(tag), match::state(*this).damage, point);
            target->enemyCurrentHealth -= match::state(*this).damage;
            target->gotLastHit = true;
            target->playRandomHitSound();
            react(enemy.get(), tag, match::state(*this).damage, point);
            target->changeTurns();
        }
    } else if (isOneOf(tag, {"playerBody", "playerLeg", "playerHead"}) && kind.lands) {
        if (bypassCode)
            co_return;
        auto* target = player ? player->getComponent<PlayerController>() : nullptr;
        freeze();
        match::state(*this).isArrowInScene = false;
        turnIsOver = true;
        transform().setParent(&holdOf(*touched), true);
        spawnBlood(point, holdOf(*touched));
        if (target) {
            record(zoneOf(tag), match::state(*this).damage, point);
            target->playerCurrentHealth -= match::state(*this).damage;
            target->playRandomHitSound();
            react(player.get(), tag, match::state(*this).damage, point);
            target->changeTurns();
        }
    }
    // Separate from the branches above, so a bird dies whether or not the kind lands.
    if (tag == "bird") {
        if (auto* bird = touched->getComponent<BirdTarget>())
            bird->die();
        engine::destroy(gameObject());
    }
    // Holds isChecking for half a second, during which further contacts are ignored.
    co_await engine::wait(0.5f);
    isChecking = false;
}

void MainLauncherController::freeze() {
    // Ends the turning in flight, since both rotation methods return early once this is set.
    stopUpdate = true;
    if (body) {
        body->setUseGravity(false);
        body->setKinematic(true);
    }
    // A projectile may have either shape; with its collider off, it can't strike anything else
    // while it rests or sticks.
    if (auto* box = getComponent<engine::BoxCollider>())
        box->setEnabled(false);
    if (auto* sphere = getComponent<engine::SphereCollider>())
        sphere->setEnabled(false);
    if (trailFx)
        trailFx->setActive(false);
}

void MainLauncherController::spawnExplosion(Vec3 at) {
    // Without an explosion effect there is no camera shake either.
    if (!explosionFx)
        return;
    if (engine::GameObject* camera = gameObject().runtime().findWithTag("MainCamera"))
        if (auto* shaker = camera->getComponent<CameraController>())
            shaker->shake(explosionShake);
    engine::instantiate(*explosionFx, at + towardsCamera, engine::Quat{1, 0, 0, 0}).name = "Explosion";
}

void MainLauncherController::spawnBlood(Vec3 at, engine::Transform& figure) {
    if (!bloodFx)
        return;
    engine::GameObject& blood = engine::instantiate(*bloodFx, at + towardsCamera, engine::Quat{1, 0, 0, 0});
    // On the figure, so the splat goes down with it rather than hanging where the hit was.
    blood.transform().setParent(&figure, true);
    blood.name = "BloodFX";
    engine::destroy(blood, 1.5f);
}

void MainLauncherController::react(engine::GameObject* side, const std::string& zoneTag, int damage,
                                   Vec3 point) {
    // Does nothing for a missing side or for one without a HitReaction.
    if (auto* reaction = side ? side->getComponent<HitReaction>() : nullptr)
        reaction->hit(zoneTag, damage, point);
}

void MainLauncherController::handTurnTo(engine::GameObject* side) {
    if (!side)
        return;
    // The side decides which controller is looked up, as the two duelists have different types. A
    // null side, as for a demo shot, has already returned.
    if (side == player) {
        if (auto* shooter = side->getComponent<PlayerController>())
            shooter->changeTurns();
    } else if (auto* shooter = side->getComponent<EnemyController>()) {
        shooter->changeTurns();
    }
}

void MainLauncherController::record(const std::string& zone, int damage, Vec3 at) {
    match::ShotRecord& shot = match::state(*this).lastShot;
    shot.zone = zone;
    shot.damage = damage;
    shot.landing = {at.x, at.y};
    // The count rises with each recorded shot, so two misses that land on the same spot can still
    // be told apart.
    ++shot.count;
}
