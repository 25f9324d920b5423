#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SettingsStore;
}

// The goals a player works towards across matches, and how a played match counts for them. Progress is
// kept in the settings store under "Ach" and a counter's name, each step through the store's atomic add or
// larger-value keep, so two copies of the game never lose one another's steps.
namespace match {

struct Achievement {
    // How a counter grows: by a match's amount, to the best single match, or as a set of flags
    // ("Ach<counter>0" ... ), each set once, progress being how many are.
    enum class Counter { Total, Best, Flags };

    std::string_view id;
    // The English name and the short line of what earns it, translated where shown (engine::tr).
    std::string_view name;
    std::string_view line;
    std::string_view counter;
    Counter kind;
    int goal;
};

std::span<const Achievement> achievements();

// Where a match stands towards it, 0 to its goal.
int progressOf(const engine::SettingsStore& store, const Achievement& achievement);
bool isEarned(const engine::SettingsStore& store, const Achievement& achievement);

// What the player did in one match really played (never a replay's playback).
struct PlayedMatch {
    int mode = 0;
    // As the match state's result: 0 lost, 1 won, 2 the hunt is over.
    int result = -1;
    // The level chosen for a duel against the computer.
    std::optional<int> level;
    // The weapon of the player's last throw, by its place in the weapon row.
    std::optional<int> weapon;
    int shots = 0;
    int headshots = 0;
    bool playerHit = false;
    int birds = 0;
    int coins = 0;
};

// Adds the match to the counters; the achievements it earned, in table order.
std::vector<const Achievement*> countMatch(engine::SettingsStore& store, const PlayedMatch& played);
// Counts one daily challenge finished; the achievements that earned.
std::vector<const Achievement*> countDailyChallenge(engine::SettingsStore& store);

// Achievements earned and not yet announced, oldest first: kept in the runtime, so the banner of the next
// scene still shows what the last one earned.
struct AchievementNews {
    std::deque<const Achievement*> waiting;
};

} // namespace match
