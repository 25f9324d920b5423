#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Runtime;
class SettingsStore;
} // namespace engine

// One duel a day, the same for every player on that day: its seed, enemy level, distance and weapon come
// from the date (UTC) alone, through the engine's own draws, so every build deals the same challenge.
namespace match {

// A day as 20270105 for 5 January 2027.
using Day = int;

struct DailyChallenge {
    Day day = 0;
    // The duel's random draws (the wind ...) start from it.
    std::uint64_t seed = 0;
    int level = 0;
    // World units between the duelists' feet.
    int distance = 0;
    // By the weapon row's order.
    int weapon = 0;
};

DailyChallenge dailyChallengeOn(Day day);

// The day it is in UTC, or the one the run was told (--today).
Day today(engine::Runtime& runtime);
// What the runtime keeps of the date: set, it stands for today.
struct FixedToday {
    std::optional<Day> day;
};

// While a daily duel is played, the day it is of (so its replay plays it again); the menu clears it.
inline constexpr const char* dailyPlayingKey = "DailyChallenge";
// The level the player had chosen before a daily duel chose its own, given back on the way to the menu.
inline constexpr const char* dailyLevelBeforeKey = "DailyLevelBefore";
// The best result of the day's duel: kept as a larger-is-better score.
std::string dailyBestKey(Day day);
// The score of a result: a win counts above any loss, fewer throws above more.
int dailyScore(bool won, int shots);
// What the menu says of the day's best so far, e.g. "Best: won in 4 throws".
std::string dailyBestLine(const engine::SettingsStore& store, Day day);
// The weapon's name, by the weapon row's order.
std::string_view dailyWeaponName(int weapon);
// What the menu says of the day's duel, e.g. "Hard, Axe, 42 m".
std::string dailyLine(const DailyChallenge& challenge);

} // namespace match
