#pragma once

#include "game/shooters/EnemyController.h"

#include <array>
#include <optional>
#include <string>

// The levels of the duel's enemy the player may choose on the menu, by the numbers of
// EnemyController::enemySkillLevels, and what each pays.
namespace engine {
class Runtime;
}

namespace match {

// The chosen level, kept in the settings store; absent, the duel's enemy keeps the scene's own.
inline constexpr const char* enemySkillKey = "EnemySkill";

inline constexpr int levelCount = static_cast<int>(EnemyController::skillLevelNames.size());
// A harder enemy pays more, as many times Easy's prize as the bot's wins against it are rarer than against
// Easy in the balance report (82, 52, 25 and 9 wins in 100), rounded down to a half: times 1, 1.5, 3 and
// 8.5, in halves.
inline constexpr auto prizeHalves = std::to_array({2, 3, 6, 17});

// The level the player chose (0 to levelCount - 1), if any.
std::optional<int> chosenLevel(engine::Runtime& runtime);
// The level's name as the enemy's skill table gives it, with a capital first letter ("Easy" ... "Deadeye"),
// for the menu, the HUD, the result and the balance report alike; an unknown level is "Easy", as an unset
// scene value is.
std::string levelName(int level);
// The prize of a duel won against `level`, rounded down to a whole coin.
int levelPrize(int prize, int level);
// The result panel's line for it, e.g. "Hard level: coins x 3".
std::string levelPrizeLine(int level);

} // namespace match
