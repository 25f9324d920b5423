#include "game/match/DailyChallenge.h"

#include "engine/Fnv1a.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "game/match/Difficulty.h"

#include <array>
#include <chrono>

namespace match {

namespace {

// The weapon row's kinds, in its order (the duel scene's WeaponRow).
constexpr auto weaponNames = std::to_array<std::string_view>({"Arrow", "Grenade", "Sword", "Axe", "Bomb"});
// As near and as far as a duel's enemy stands.
constexpr int nearest = 15;
constexpr int farthest = 59;
// A won duel's score before its throws are taken off.
constexpr int winScore = 1000;

} // namespace

DailyChallenge dailyChallengeOn(Day day) {
    engine::Fnv1a hash;
    hash.add("daily duel " + std::to_string(day));
    engine::Random::Generator draws(hash.value());
    DailyChallenge challenge;
    challenge.day = day;
    challenge.seed = draws();
    challenge.level = engine::Random::range(draws, 0, levelCount - 1);
    challenge.distance = engine::Random::range(draws, nearest, farthest);
    challenge.weapon = engine::Random::range(draws, 0, static_cast<int>(weaponNames.size()) - 1);
    return challenge;
}

Day today(engine::Runtime& runtime) {
    if (const auto fixed = runtime.state<FixedToday>().day)
        return *fixed;
    const std::chrono::year_month_day date{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    return static_cast<int>(date.year()) * 10000 +
           static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(date.day()));
}

std::string dailyBestKey(Day day) { return "DailyBest" + std::to_string(day); }

int dailyScore(bool won, int shots) { return won ? std::max(winScore - shots, 2) : 1; }

std::string dailyBestLine(const engine::SettingsStore& store, Day day) {
    const int best = store.getInt(dailyBestKey(day));
    if (best <= 0)
        return "Not played yet";
    if (best == 1)
        return "Best: lost";
    const int shots = winScore - best;
    return "Best: won in " + std::to_string(shots) + (shots == 1 ? " throw" : " throws");
}

std::string_view dailyWeaponName(int weapon) {
    return weapon >= 0 && weapon < static_cast<int>(weaponNames.size())
               ? weaponNames[static_cast<std::size_t>(weapon)]
               : weaponNames[0];
}

std::string dailyLine(const DailyChallenge& challenge) {
    return levelName(challenge.level) + ", " + std::string(dailyWeaponName(challenge.weapon)) + ", " +
           std::to_string(challenge.distance) + " m";
}

} // namespace match
