/*
 * Turns played matches into counters in the settings store and works out which achievements they
 * earned. countMatch and countDailyChallenge hand their additions to earnedBy, which checks the
 * whole table before and after running them and returns the entries that went from unearned to
 * earned. Nothing records an achievement as earned: isEarned derives it from the counters through
 * progressOf each time. The returned pointers lead into the constant table here, so they stay
 * valid for the life of the program.
 */
#include "game/match/Achievements.h"

#include "engine/SettingsStore.h"
#include "engine/i18n/Translate.h"
#include "game/match/Difficulty.h"
#include "game/match/MatchSettings.h"

#include <algorithm>
#include <array>
#include <functional>

namespace match {

namespace {

using Counter = Achievement::Counter;

// The weapons of the duel's row.
constexpr int weaponCount = 5;
// A win in at most this many of the player's throws.
constexpr int quickWinShots = 3;

// Rows may share a counter with different goals, as one and ten headshots do. The counter names
// become store keys and are spelled again in countMatch and countDailyChallenge, so renaming one
// in a single place cuts its achievement off from its progress. For Flags the goal is also the
// number of flags read.
constexpr auto table = std::to_array<Achievement>({
    {"FirstHeadshot", engine::trLater("Bullseye"), engine::trLater("Hit a head"), "Headshots", Counter::Total,
     1},
    {"TenHeadshots", engine::trLater("Headhunter"), engine::trLater("Hit ten heads"), "Headshots",
     Counter::Total, 10},
    {"FirstWin", engine::trLater("First win"), engine::trLater("Win a duel"), "Wins", Counter::Total, 1},
    {"TenWins", engine::trLater("Veteran"), engine::trLater("Win ten duels"), "Wins", Counter::Total, 10},
    {"Untouched", engine::trLater("Untouched"), engine::trLater("Win without being hit"), "UntouchedWins",
     Counter::Total, 1},
    {"QuickWin", engine::trLater("Quick draw"), engine::trLater("Win in three throws or fewer"), "QuickWins",
     Counter::Total, 1},
    {"EveryLevel", engine::trLater("All comers"), engine::trLater("Win at every level"), "WinLevel",
     Counter::Flags, levelCount},
    {"EveryWeapon", engine::trLater("Armory"), engine::trLater("Win with every weapon"), "WinWeapon",
     Counter::Flags, weaponCount},
    {"FirstHunt", engine::trLater("Out hunting"), engine::trLater("Finish a hunt"), "Hunts", Counter::Total,
     1},
    {"ThirtyBirds", engine::trLater("Bird storm"), engine::trLater("Hit 30 birds in one hunt"), "BestHunt",
     Counter::Best, 30},
    {"HundredBirds", engine::trLater("Falconer"), engine::trLater("Hit 100 birds in all"), "Birds",
     Counter::Total, 100},
    {"TwoPlayers", engine::trLater("Face to face"), engine::trLater("Finish a two-player duel"),
     "TwoPlayerDuels", Counter::Total, 1},
    {"Coins1000", engine::trLater("Purse"), engine::trLater("Earn 1000 coins"), "CoinsEarned", Counter::Total,
     1000},
    {"Coins10000", engine::trLater("Treasure"), engine::trLater("Earn 10000 coins"), "CoinsEarned",
     Counter::Total, 10000},
    {"SevenDailies", engine::trLater("Every day"), engine::trLater("Play seven daily challenges"), "Dailies",
     Counter::Total, 7},
});

std::string keyOf(std::string_view counter) { return "Ach" + std::string(counter); }
std::string flagKey(std::string_view counter, int flag) { return keyOf(counter) + std::to_string(flag); }

// Runs `steps` on the store and tells which achievements that earned.
std::vector<const Achievement*> earnedBy(engine::SettingsStore& store,
                                         const std::function<void(engine::SettingsStore&)>& steps) {
    // Must be read before the steps run. With 9 headshots stored and 2 more in this match,
    // TenHeadshots is false here and true afterwards, so it is reported; at the next match it is
    // already true here and stays out.
    std::vector<bool> before;
    for (const Achievement& achievement : table)
        before.push_back(isEarned(store, achievement));
    steps(store);
    std::vector<const Achievement*> earned;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!before[i] && isEarned(store, table[i]))
            earned.push_back(&table[i]);
    return earned;
}

void add(engine::SettingsStore& store, std::string_view counter, int amount) {
    // A zero or negative amount writes nothing, so no counter goes down through here.
    if (amount > 0)
        store.addInt(keyOf(counter), amount);
}

void flag(engine::SettingsStore& store, std::string_view counter, std::optional<int> which, int count) {
    // No value, or one out of range, is ignored. Keeping the larger of the stored number and 1
    // means a repeated win leaves the flag as it is.
    if (which && *which >= 0 && *which < count)
        store.keepLargerInt(flagKey(counter, *which), 1);
}

} // namespace

std::span<const Achievement> achievements() { return table; }

int progressOf(const engine::SettingsStore& store, const Achievement& achievement) {
    int progress = 0;
    if (achievement.kind == Counter::Flags) {
        for (int i = 0; i < achievement.goal; ++i)
            progress += store.getInt(flagKey(achievement.counter, i)) > 0 ? 1 : 0;
    } else {
        progress = store.getInt(keyOf(achievement.counter));
    }
    // The stored total may pass the goal: 14 headshots give 10 for a goal of ten and 1 for a goal
    // of one.
    return std::clamp(progress, 0, achievement.goal);
}

bool isEarned(const engine::SettingsStore& store, const Achievement& achievement) {
    return progressOf(store, achievement) >= achievement.goal;
}

std::vector<const Achievement*> countMatch(engine::SettingsStore& store, const PlayedMatch& played) {
    return earnedBy(store, [&](engine::SettingsStore& counters) {
        // A lost duel still counts its headshots, a two-player duel counts whatever its result,
        // and a hunt counts only when it ended with result 2. Coins are added whatever the mode.
        const bool won = played.result == 1;
        if (played.mode == duelMode) {
            add(counters, "Headshots", played.headshots);
            if (won) {
                add(counters, "Wins", 1);
                add(counters, "UntouchedWins", played.playerHit ? 0 : 1);
                add(counters, "QuickWins", played.shots <= quickWinShots ? 1 : 0);
                flag(counters, "WinLevel", played.level, levelCount);
                flag(counters, "WinWeapon", played.weapon, weaponCount);
            }
        } else if (played.mode == twoPlayersMode) {
            add(counters, "TwoPlayerDuels", 1);
        } else if (played.mode == birdHuntMode && played.result == 2) {
            add(counters, "Hunts", 1);
            add(counters, "Birds", played.birds);
            if (played.birds > 0)
                counters.keepLargerInt(keyOf("BestHunt"), played.birds);
        }
        add(counters, "CoinsEarned", played.coins);
    });
}

std::vector<const Achievement*> countDailyChallenge(engine::SettingsStore& store) {
    // Adds one per call without looking at the day, so the caller must call it once per challenge.
    return earnedBy(store, [](engine::SettingsStore& counters) { add(counters, "Dailies", 1); });
}

} // namespace match
