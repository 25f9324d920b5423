/*
 * Gathers one match's figures and turns them into earned achievements. update() watches the shared
 * shot count for headshots and hits taken while the match runs; count(), called by resultReady,
 * adds the totals, passes everything to countMatch() and queues what it returns.
 */
#include "game/frontend/AchievementCounter.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/replay/Replays.h"
#include "game/hud/WeaponRow.h"
#include "game/match/GameController.h"
#include "game/match/MatchState.h"

void AchievementCounter::fields(engine::Fields& f) { f("weaponRow", weaponRow); }

void AchievementCounter::awake() {
    engine::Runtime& runtime = gameObject().runtime();
    match::MatchState& shared = match::state(runtime);
    // Starting from the present count keeps a shot already recorded from being taken for a new
    // one.
    shotsSeen = shared.lastShot.count;
    // A playback replays what was counted when it was played.
    if (runtime.replays().playing())
        return;
    shared.resultReady.connect(*this, [this] { count(); });
}

void AchievementCounter::update() {
    const match::MatchState& shared = match::state(*this);
    if (shared.lastShot.count != shotsSeen) {
        shotsSeen = shared.lastShot.count;
        const bool hit = shared.lastShot.zone != "miss";
        if (thrower == "Player" && shared.lastShot.zone == "head")
            ++played.headshots;
        if (thrower == "Enemy" && hit)
            played.playerHit = true;
    }
    // Must come after the check above, which needs the turn as it stood a frame earlier.
    thrower = shared.whosTurn;
}

void AchievementCounter::count() {
    engine::Runtime& runtime = gameObject().runtime();
    const match::MatchState& shared = match::state(runtime);
    played.mode = shared.gameMode;
    played.result = shared.result;
    played.shots = shared.playerArrowShot;
    played.birds = shared.birdsHit;
    played.coins = shared.playerCoins;
    // Without a GameController or a weapon row, level and weapon keep the values they had in
    // played.
    if (const auto* controller = getComponent<GameController>())
        played.level = controller->level();
    if (weaponRow)
        played.weapon = weaponRow->current();
    for (const match::Achievement* earned : match::countMatch(runtime.settings(), played))
        runtime.state<match::AchievementNews>().waiting.push_back(earned);
}
