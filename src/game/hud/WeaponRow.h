#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class Prefab;
}

class PlayerController;

// The row of projectile kinds on the match HUD: while the human may throw, its buttons (or the number keys 1
// to 9) pick the template the next throw copies, and the current one is highlighted. The first pick is the
// scene's own (the thrower's `arrow`); the row stays hidden while nobody may throw. The row makes one button
// per template at its creation, in the order of `weapons`, centred in `row`: a copy of `button` named after
// the template ("ArrowPick"), its child "Icon" showing the template's sprite and "Key" its number key.
class WeaponRow : public engine::Component {
public:
    static constexpr std::string_view typeId = "WeaponRow";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    // The templates, in the order of the buttons and keys.
    std::vector<engine::Prefab*> weapons;
    // The template of one button, with an Image that the highlight tints.
    engine::Prefab* button = nullptr;
    // Reference pixels between the centres of two buttons.
    float spacing = 120;
    // An icon has its sprite's shape and covers about `iconArea` square reference pixels, within `iconBox`:
    // long thin kinds and round ones then look alike in weight.
    float iconArea = 2700;
    engine::Vec2 iconBox{84, 54};
    // What is shown and hidden: the row's holder, and the buttons' parent.
    engine::Ref<engine::GameObject> row;
    // The figures whose throws it picks for: the left one, and in a match of two the right one.
    engine::Ref<PlayerController> thrower;
    engine::Ref<PlayerController> secondThrower;
    engine::Color currentColor{1, 0.83f, 0.3f, 1};
    engine::Color otherColor{1, 1, 1, 0.75f};

    // Picks the kind at `index` for the throw about to be made.
    void choose(int index);
    // The index of the kind picked now.
    int current() const { return chosen; }

private:
    // The figure whose turn it is to throw now, if any human may.
    PlayerController* aiming() const;
    void makeButtons();
    void highlight();

    std::vector<engine::Ref<engine::GameObject>> buttons;
    int chosen = 0;
};
