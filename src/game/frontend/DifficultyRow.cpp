/*
 * Links a row of buttons to one stored number: a button's index in the list is the level it
 * stores, and the same index decides which image is highlighted.
 */
#include "game/frontend/DifficultyRow.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/match/Difficulty.h"

void DifficultyRow::fields(engine::Fields& f) {
    f("buttons", buttons);
    f("sceneLevel", sceneLevel);
    f("currentColor", currentColor);
    f("otherColor", otherColor);
}

void DifficultyRow::awake() { highlight(match::chosenLevel().value_or(sceneLevel)); }

void DifficultyRow::start() {
    // The lambda copies `i`, so each button keeps its own level. An empty slot or an object
    // without a Button is skipped but still uses up its index.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (auto* button = buttons[i] ? buttons[i]->getComponent<engine::ui::Button>() : nullptr)
            button->onClick.connect(*this, [this, i] { choose(static_cast<int>(i)); });
}

void DifficultyRow::choose(int level) {
    gameObject().runtime().settings().setInt(match::enemySkillKey, level);
    highlight(level);
}

void DifficultyRow::highlight(int level) {
    // A level outside the list matches no index, so every image gets `otherColor`.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (auto* image = buttons[i] ? buttons[i]->getComponent<engine::ui::Image>() : nullptr)
            image->color = static_cast<int>(i) == level ? currentColor : otherColor;
}
