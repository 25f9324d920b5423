/*
 * Deals the day's duel from its date and words its best result for the menu. The day number seeds
 * a generator whose draws fill the challenge, so equal days give equal duels. A result becomes a
 * score through dailyScore, and dailyBestLine turns the stored score back into throws, so the two
 * must change together.
 */
#include "game/match/DailyChallenge.h"

#include "engine/Fnv1a.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/i18n/Translate.h"
#include "game/match/Difficulty.h"

#include <array>
#include <chrono>

namespace match {

namespace {

// The weapon row's kinds, in its order (the duel scene's WeaponRow).
constexpr auto weaponNames = std::to_array<std::string_view>(
    {engine::trLater("Arrow"), engine::trLater("Grenade"), engine::trLater("Sword"), engine::trLater("Axe"),
     engine::trLater("Bomb")});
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
    // Each draw moves the generator on, so reordering these, adding one between them or changing
    // the hashed text changes what the days deal.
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
    // 5 January 2027 gives 20270000 + 100 + 5 = 20270105.
    return static_cast<int>(date.year()) * 10000 +
           static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(date.day()));
}

std::string dailyBestKey(Day day) { return "DailyBest" + std::to_string(day); }

// A win in 4 throws scores 996 and a loss 1. The floor of 2 keeps a win above a loss however many
// throws it took, and 0 is left to mean not played.
int dailyScore(bool won, int shots) { return won ? std::max(winScore - shots, 2) : 1; }

std::string dailyBestLine(const engine::SettingsStore& store, Day day) {
    const int best = store.getInt(dailyBestKey(day));
    if (best <= 0)
        return engine::tr("Not played yet");
    if (best == 1)
        return engine::tr("Best: lost");
    return engine::trn("Best: won in {n} throw", "Best: won in {n} throws", winScore - best);
}

// An index outside the row falls back to the first name.
std::string_view dailyWeaponName(int weapon) {
    return weapon >= 0 && weapon < static_cast<int>(weaponNames.size())
               ? weaponNames[static_cast<std::size_t>(weapon)]
               : weaponNames[0];
}

std::string dailyLine(const DailyChallenge& challenge) {
    // TRANSLATORS: the day's duel: its level, its weapon and the enemy's distance in metres.
    return engine::fill(engine::tr("{level}, {weapon}, {distance} m"),
                        {{"level", engine::tr(levelName(challenge.level))},
                         {"weapon", engine::tr(dailyWeaponName(challenge.weapon))},
                         {"distance", engine::formatNumber(challenge.distance)}});
}

} // namespace match
