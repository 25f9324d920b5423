/*
 * Builds one button per level, lays them out as a centred row and keeps the clicked level in the
 * settings store. awake() makes the buttons and marks the level in force, start() connects the
 * clicks, and each click goes through choose(), which stores the level and redraws the marks. A
 * button's index in `buttons` is its level throughout.
 */
#include "game/frontend/DifficultyRow.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/Difficulty.h"

void DifficultyRow::fields(engine::Fields& f) {
    f("button", button, engine::required);
    f("letterWidth", letterWidth);
    f("padding", padding);
    f("gap", gap);
    f("sceneLevel", sceneLevel);
    f("currentColor", currentColor);
    f("otherColor", otherColor);
    f("currentTexture", currentTexture);
    f("otherTexture", otherTexture);
}

void DifficultyRow::awake() {
    makeButtons();
    // The scene's level is only shown as the fallback; nothing is stored until a click.
    highlight(match::chosenLevel(gameObject().runtime()).value_or(sceneLevel));
}

void DifficultyRow::makeButtons() {
    std::vector<float> widths;
    // Starts one gap below zero because the loop adds a gap after every button, the last included.
    float total = -gap;
    for (int level = 0; level < match::levelCount; ++level) {
        // With the default sizes "Hard" takes 10 + 12 * 4 = 58.
        widths.push_back(padding + letterWidth * static_cast<float>(match::levelName(level).size()));
        total += widths.back() + gap;
    }
    // Two buttons 58 wide with a gap of 6 total 122, so the left edge is -61 and the centres fall
    // at -32 and 32.
    float left = -total / 2;
    for (int level = 0; level < match::levelCount; ++level) {
        const std::string name = match::levelName(level);
        engine::GameObject& made = gameObject().runtime().instantiate(*button);
        made.name = name + "Level";
        made.transform().setParent(&transform(), false);
        if (auto* place = made.getComponent<engine::ui::RectTransform>()) {
            place->anchoredPosition = {left + widths[level] / 2, 0};
            place->sizeDelta.x = widths[level];
        }
        if (engine::Transform* label = made.transform().find("Label")) {
            label->gameObject().name = made.name + "Label";
            if (auto* text = label->gameObject().getComponent<engine::ui::Text>())
                text->text = name;
        }
        left += widths[level] + gap;
        buttons.emplace_back(made);
    }
}

void DifficultyRow::start() {
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (auto* button = buttons[i] ? buttons[i]->getComponent<engine::ui::Button>() : nullptr)
            button->onClick.connect(*this, [this, i] { choose(static_cast<int>(i)); });
}

void DifficultyRow::choose(int level) {
    gameObject().runtime().settings().setInt(match::enemySkillKey, level);
    highlight(level);
}

void DifficultyRow::highlight(int level) {
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (auto* image = buttons[i] ? buttons[i]->getComponent<engine::ui::Image>() : nullptr) {
            const bool current = static_cast<int>(i) == level;
            image->color = current ? currentColor : otherColor;
            // A missing texture leaves the image's present one in place; the tint above is applied
            // either way.
            if (engine::Texture* art = current ? currentTexture : otherTexture)
                image->texture = art;
        }
}
