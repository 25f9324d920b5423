#include "game/match/Difficulty.h"

#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/i18n/Translate.h"

#include <iterator>

namespace {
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
    // The designer names of the levels, as the menu's buttons show them.
    static constexpr const char* shown[] = {engine::trLater("Easy"), engine::trLater("Normal"),
                                            engine::trLater("Hard"), engine::trLater("Deadeye")};
    static_assert(std::size(shown) == match::levelCount, "one shown name per level");
    return shown[static_cast<std::size_t>(known(level) ? level : 0)];
}

int match::levelPrize(int prize, int level) {
    return prize * prizeHalves[static_cast<std::size_t>(known(level) ? level : 0)] / 2;
}

std::string match::levelPrizeLine(int level) {
    const int halves = prizeHalves[static_cast<std::size_t>(known(level) ? level : 0)];
    const std::string times = engine::formatDecimal(halves / 2.0, halves % 2);
    return engine::fill(engine::tr("{level} level: coins x {times}"),
                        {{"level", engine::tr(levelName(level))}, {"times", times}});
}
