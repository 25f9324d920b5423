/*
 * Builds one button per projectile template and lets whichever human may throw pick the template
 * of the next throw. awake makes the buttons and takes the starting pick from the first thrower,
 * start connects the clicks, and update shows or hides the row, reads the number keys and hands
 * the pick to the thrower. Clicks and keys both go through choose, which only stores `chosen` and
 * repaints; the thrower's `arrow` changes in update. Both throwers share that one pick, so it
 * carries over from one turn to the next.
 */
#include "game/hud/WeaponRow.h"

#include "engine/AssetLibrary.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/MatchState.h"
#include "game/shooters/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The number keys pick the first nine.
constexpr std::size_t keyedWeapons = 9;

struct Sprite {
    std::string texture;
    engine::Vec2 size{1};
};

// What the template's own SpriteRenderer shows, as its file gives it.
Sprite spriteOf(const engine::Prefab& weapon) {
    const nlohmann::json& components = weapon.description.value("components", nlohmann::json::array());
    // The first SpriteRenderer in the list decides; a missing or malformed size leaves 1 by 1.
    for (const nlohmann::json& component : components)
        if (component.is_object() && component.value("type", "") == "SpriteRenderer") {
            Sprite sprite{component.value("texture", ""), {1, 1}};
            if (const auto size = component.find("size"); size != component.end() && size->is_array() &&
                                                          size->size() == 2 && (*size)[0].is_number() &&
                                                          (*size)[1].is_number())
                sprite.size = {(*size)[0].get<float>(), (*size)[1].get<float>()};
            return sprite;
        }
    // Without a SpriteRenderer the texture is empty, and makeButtons then leaves the icon's own
    // image alone.
    return {};
}

} // namespace

void WeaponRow::fields(engine::Fields& f) {
    f("weapons", weapons, engine::required);
    f("button", button, engine::required);
    f("spacing", spacing);
    f("iconArea", iconArea);
    f("iconBox", iconBox);
    f("row", row);
    f("thrower", thrower);
    f("secondThrower", secondThrower);
    f("currentColor", currentColor);
    f("otherColor", otherColor);
}

void WeaponRow::awake() {
    makeButtons();
    const PlayerController* hand = thrower.get();
    const auto own = hand ? std::find(weapons.begin(), weapons.end(), hand->arrow) : weapons.end();
    // An `arrow` that is not in `weapons` starts the row at index 0, and update then gives the
    // thrower weapons[0] once it may aim.
    chosen = own == weapons.end() ? 0 : static_cast<int>(own - weapons.begin());
    if (row)
        row->setActive(false);
    // Needs the buttons made and `chosen` set.
    highlight();
}

void WeaponRow::start() {
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (auto* button = buttons[i] ? buttons[i]->getComponent<engine::ui::Button>() : nullptr)
            button->onClick.connect(*this, [this, i] {
                // Asked again at the moment of the click, so a click that comes when nobody may
                // throw changes nothing.
                if (aiming())
                    choose(static_cast<int>(i));
            });
}

void WeaponRow::makeButtons() {
    if (!row)
        return;
    engine::Runtime& runtime = gameObject().runtime();
    // The offset that centres the row: five templates at a spacing of 120 run from -240 through 0
    // to 240.
    const float first = -spacing * static_cast<float>(weapons.size() - 1) / 2;
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        engine::GameObject& made = runtime.instantiate(*button);
        made.name = weapons[i]->name + "Pick";
        made.transform().setParent(&row->transform(), false);
        if (auto* place = made.getComponent<engine::ui::RectTransform>())
            place->anchoredPosition = {first + spacing * static_cast<float>(i), 0};
        if (engine::Transform* icon = made.transform().find("Icon")) {
            const Sprite sprite = spriteOf(*weapons[i]);
            auto* image = icon->gameObject().getComponent<engine::ui::Image>();
            if (image && runtime.assetLibrary() && !sprite.texture.empty())
                image->texture = runtime.assetLibrary()->texture(sprite.texture);
            // The smallest of three scales wins: the one that gives `iconArea`, and the two that
            // fit the box's width and height. With the defaults a 4 by 1 sprite gets min(26, 21,
            // 54) = 21 and shows as 84 by 21, while a square one comes to about 52 by 52. A
            // negative size counts by its magnitude, and a zero side leaves the icon's size alone.
            const engine::Vec2 shape = glm::abs(sprite.size);
            auto* place = icon->gameObject().getComponent<engine::ui::RectTransform>();
            if (place && shape.x > 0 && shape.y > 0)
                place->sizeDelta = shape * std::min({std::sqrt(iconArea / (shape.x * shape.y)),
                                                     iconBox.x / shape.x, iconBox.y / shape.y});
        }
        if (engine::Transform* key = made.transform().find("Key"))
            if (auto* label = key->gameObject().getComponent<engine::ui::Text>())
                label->text = i < keyedWeapons ? std::to_string(i + 1) : "";
        buttons.emplace_back(made);
    }
}

// A projectile still in the scene rules out both figures; otherwise the left one is asked first.
PlayerController* WeaponRow::aiming() const {
    if (!match::state(*this).gameIsStarted || match::state(*this).gameIsFinished ||
        match::state(*this).isArrowInScene || !match::state(*this).enableInput)
        return nullptr;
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
    if (const int key = engine::Input::numberKeyPressed();
        key >= 1 && key <= static_cast<int>(weapons.size()))
        choose(key - 1);
    // Each thrower throws the kind the row shows when its turn comes.
    if (weapons.size() > static_cast<std::size_t>(chosen) && hand->arrow != weapons[chosen])
        hand->arrow = weapons[chosen];
}

void WeaponRow::choose(int index) {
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
