/*
 * Reads the enemy level chosen in the settings store and gives a level's name and prize; a level
 * out of range is treated as level 0 for both, while chosenLevel reports it as no choice.
 */
#include "game/match/Difficulty.h"

#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

#include <cctype>

namespace {
// The prize lookups index by level, so a level added without a prize stops the build here.
static_assert(match::prizeHalves.size() == match::levelCount, "one prize per level");

bool known(int level) { return level >= 0 && level < match::levelCount; }
} // namespace

std::optional<int> match::chosenLevel(engine::Runtime& runtime) {
    const engine::SettingsStore& store = runtime.settings();
    if (!store.hasKey(enemySkillKey))
        return std::nullopt;
    const int level = store.getInt(enemySkillKey, -1);
    // A text or a number out of range is no choice: the scene's own level holds.
    return known(level) ? std::optional<int>{level} : std::nullopt;
}

std::string match::levelName(int level) {
    std::string name{levelNames[static_cast<std::size_t>(known(level) ? level : 0)]};
    name.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(name.front())));
    return name;
}

// Multiplies before halving, so only the end result is rounded: 25 at level 3 gives 425 / 2 = 212.
int match::levelPrize(int prize, int level) {
    return prize * prizeHalves[static_cast<std::size_t>(known(level) ? level : 0)] / 2;
}

std::string match::levelPrizeLine(int level) {
    const int halves = prizeHalves[static_cast<std::size_t>(known(level) ? level : 0)];
    const std::string times = halves % 2 ? std::to_string(halves / 2) + ".5" : std::to_string(halves / 2);
    return levelName(level) + " level: coins x " + times;
}
