#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class Prefab;
class Texture;
} // namespace engine

// The menu's choice of the duel enemy's level: one button per level of the enemy's skill table, easiest
// first. A click keeps the level in the settings store ("EnemySkill") for every duel after; the level in
// force is drawn in `currentTexture`, the others in `otherTexture` (each tinted by its colour; a texture left
// out keeps the button's own), `sceneLevel` (the duel scene's own) while none has been chosen. The buttons
// are made at the row's creation, side by side and centred in it: copies of `button` named after their level
// ("HardLevel"), each as wide as its name needs, with the name in its child "Label" (renamed
// "HardLevelLabel").
class DifficultyRow : public engine::Component {
public:
    static constexpr std::string_view typeId = "DifficultyRow";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;

    // The template of one button, with an Image to tint and a child "Label" with a Text.
    engine::Prefab* button = nullptr;
    // Reference pixels: a button is `padding` plus `letterWidth` per letter of its name wide, `gap` apart.
    float letterWidth = 12;
    float padding = 10;
    float gap = 6;
    int sceneLevel = 0;
    engine::Color currentColor{1, 0.83f, 0.3f, 1};
    engine::Color otherColor{1, 1, 1, 0.75f};
    engine::Texture* currentTexture = nullptr;
    engine::Texture* otherTexture = nullptr;

    void choose(int level);

private:
    void makeButtons();
    void highlight(int level);

    std::vector<engine::Ref<engine::GameObject>> buttons;
};
