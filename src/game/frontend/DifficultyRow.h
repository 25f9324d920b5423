#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

// The menu's choice of the duel enemy's level: one button per level, Easy to Deadeye. A click keeps the
// level in the settings store ("EnemySkill") for every duel after; the level in force is highlighted,
// `sceneLevel` (the duel scene's own) while none has been chosen.
class DifficultyRow : public engine::Component {
public:
    static constexpr std::string_view typeId = "DifficultyRow";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;

    // One per level, in the order of EnemyController::enemySkillLevels; each with an Image to tint.
    std::vector<engine::Ref<engine::GameObject>> buttons;
    int sceneLevel = 0;
    engine::Color currentColor{1, 0.83f, 0.3f, 1};
    engine::Color otherColor{1, 1, 1, 0.75f};

    void choose(int level);

private:
    void highlight(int level);
};
