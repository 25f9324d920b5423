/*
 * Keeps one chosen index, shared by both throwers, and copies its template into whichever thrower
 * may aim now. Buttons and number keys only change the index; the update then writes the template
 * to the thrower. The same test of who may aim decides whether the row is visible and whether a
 * click counts.
 */
#include "game/match/WeaponRow.h"

#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/match/GameController.h"
#include "game/match/PauseManager.h"
#include "game/shooters/PlayerController.h"

#include <algorithm>

void WeaponRow::fields(engine::Fields& f) {
    f("weapons", weapons);
    f("buttons", buttons);
    f("row", row);
    f("thrower", thrower);
    f("secondThrower", secondThrower);
    f("currentColor", currentColor);
    f("otherColor", otherColor);
}

void WeaponRow::awake() {
    const PlayerController* hand = thrower.get();
    // With no thrower, or one whose template is not in the list, the choice falls to index 0.
    const auto own = hand ? std::find(weapons.begin(), weapons.end(), hand->arrow) : weapons.end();
    chosen = own == weapons.end() ? 0 : static_cast<int>(own - weapons.begin());
    if (row)
        row->setActive(false);
    highlight();
}

void WeaponRow::start() {
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (auto* button = buttons[i] ? buttons[i]->getComponent<engine::ui::Button>() : nullptr)
            button->onClick.connect(*this, [this, i] {
                // Tested at the moment of the click, since the turn may have changed since the
                // buttons were connected.
                if (aiming())
                    choose(static_cast<int>(i));
            });
}

PlayerController* WeaponRow::aiming() const {
    if (!GameController::gameIsStarted || GameController::gameIsFinished || GameController::isArrowInScene ||
        !PauseManager::enableInput)
        return nullptr;
    // The first thrower is asked first, so it wins if both may aim.
    for (PlayerController* hand : {thrower.get(), secondThrower.get()})
        if (hand && hand->enabled() && hand->mayAim())
            return hand;
    return nullptr;
}

void WeaponRow::update() {
    PlayerController* hand = aiming();
    if (row && row->activeSelf() != (hand != nullptr))
        row->setActive(hand != nullptr);
    if (!hand)
        return;
    // Key 1 picks index 0. Read before the template is written below, so a key press takes effect
    // in the same frame.
    if (const int key = engine::Input::numberKeyPressed();
        key >= 1 && key <= static_cast<int>(weapons.size()))
        choose(key - 1);
    // Each thrower throws the kind the row shows when its turn comes.
    if (weapons.size() > static_cast<std::size_t>(chosen) && hand->arrow != weapons[chosen])
        hand->arrow = weapons[chosen];
}

void WeaponRow::choose(int index) {
    // Ignoring a bad index keeps the old choice, for instance when there are more buttons than
    // templates.
    if (index < 0 || index >= static_cast<int>(weapons.size()))
        return;
    chosen = index;
    highlight();
}

void WeaponRow::highlight() {
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (auto* image = buttons[i] ? buttons[i]->getComponent<engine::ui::Image>() : nullptr)
            image->color = static_cast<int>(i) == chosen ? currentColor : otherColor;
}
