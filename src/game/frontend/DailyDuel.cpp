/*
 * Turns the duel scene into the day's challenge when the store holds a positive day and the mode
 * is the duel. awake() rebuilds the challenge from that day number and seeds the random draws,
 * start() puts enemy and weapon in place, and keepResult() stores the score once the match reports
 * its result. An empty `playing` makes start() leave the scene as it is.
 */
#include "game/frontend/DailyDuel.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/replay/Replays.h"
#include "game/hud/WeaponRow.h"
#include "game/match/Achievements.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"
#include "game/shooters/PlayerController.h"

void DailyDuel::fields(engine::Fields& f) {
    f("weaponRow", weaponRow);
    f("player", player);
    f("enemy", enemy);
}

void DailyDuel::awake() {
    engine::Runtime& runtime = gameObject().runtime();
    const int day = runtime.settings().getInt(match::dailyPlayingKey);
    if (day <= 0 || match::currentGameMode(runtime) != match::duelMode)
        return;
    playing = match::dailyChallengeOn(day);
    // Before the figures are made, which draw the wind and their aim.
    engine::Random::seed(playing->seed);
    if (!runtime.replays().playing())
        match::state(runtime).resultReady.connect(*this, [this] { keepResult(); });
}

void DailyDuel::start() {
    if (!playing)
        return;
    if (enemy) {
        const engine::Vec3 at = enemy->transform().position();
        // The distance is used as a world x: 42 puts the enemy at x = 42, its height and depth
        // unchanged.
        enemy->transform().setPosition({static_cast<float>(playing->distance), at.y, at.z});
    }
    if (weaponRow) {
        weaponRow->choose(playing->weapon);
        // An index past the end of the weapon list skips this assignment.
        if (player && playing->weapon < static_cast<int>(weaponRow->weapons.size()))
            player->arrow = weaponRow->weapons[static_cast<std::size_t>(playing->weapon)];
        weaponRow->setEnabled(false);
        if (weaponRow->row)
            weaponRow->row->setActive(false);
    }
}

void DailyDuel::keepResult() {
    engine::Runtime& runtime = gameObject().runtime();
    engine::SettingsStore& store = runtime.settings();
    const match::MatchState& shared = match::state(runtime);
    const std::string key = match::dailyBestKey(playing->day);
    // Asked before the score is stored: afterwards the key would exist, and the day's first result
    // could not be told from a later one.
    const bool firstOfTheDay = !store.hasKey(key);
    store.keepLargerInt(key, match::dailyScore(shared.result == 1, shared.playerArrowShot));
    if (firstOfTheDay)
        for (const match::Achievement* earned : match::countDailyChallenge(store))
            runtime.state<match::AchievementNews>().waiting.push_back(earned);
}
