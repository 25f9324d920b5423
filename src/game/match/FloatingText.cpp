/*
 * Creates popups that rise, fade and then destroy themselves. spawn() places and fills one,
 * start() takes its position, alpha and font size as the base, and update() works out each frame
 * from that base and the age, so no error builds up.
 */
#include "game/match/FloatingText.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

void FloatingText::fields(engine::Fields& f) {
    f("seconds", seconds);
    f("rise", rise);
    f("fadeFrom", fadeFrom);
    f("popScale", popScale);
}

engine::GameObject& FloatingText::spawn(const engine::Prefab& prefab, const std::string& text,
                                        engine::Vec3 at, engine::GameObject* parent) {
    // With a parent, `at` is an anchored position applied after attaching; without one it is the
    // world position.
    engine::GameObject& popup =
        engine::instantiate(prefab, parent ? engine::Vec3{0} : at, engine::Quat{1, 0, 0, 0});
    if (parent)
        popup.transform().setParent(&parent->transform(), false);
    if (auto* place = popup.getComponent<engine::ui::RectTransform>(); place && parent)
        place->anchoredPosition = engine::Vec2{at};
    if (auto* label = popup.getComponentInChildren<engine::ui::Text>())
        label->text = text;
    return popup;
}

void FloatingText::start() {
    from = transform().position();
    if (const auto* place = getComponent<engine::ui::RectTransform>())
        anchoredFrom = place->anchoredPosition;
    if (const auto* label = gameObject().getComponentInChildren<engine::ui::Text>()) {
        baseAlpha = label->color.a;
        baseSize = label->fontSize;
    }
}

void FloatingText::update() {
    age += engine::Time::deltaTime();
    // With no positive duration t is 1 at once, and the first update destroys the popup.
    const float t = seconds > 0 ? std::min(age / seconds, 1.0f) : 1;
    // Quick at first, then easing off, as a thrown-up number slows.
    const float lifted = rise * (1 - (1 - t) * (1 - t));
    if (auto* place = getComponent<engine::ui::RectTransform>())
        place->anchoredPosition = anchoredFrom + engine::Vec2{0, lifted};
    else
        transform().setPosition(from + engine::Vec3{0, lifted, 0});
    if (auto* label = gameObject().getComponentInChildren<engine::ui::Text>()) {
        // With fadeFrom at 0.6, t = 0.8 gives 1 - 0.2 / 0.4 = 0.5. The floor keeps the divisor
        // from nearing zero.
        const float fade = t <= fadeFrom ? 1 : 1 - (t - fadeFrom) / std::max(1 - fadeFrom, 0.001f);
        label->color.a = baseAlpha * std::clamp(fade, 0.0f, 1.0f);
        // The size settles over the first tenth: a popScale of 1.5 gives 1.25 at t = 0.05.
        label->fontSize = baseSize * (t < 0.1f ? popScale + (1 - popScale) * (t / 0.1f) : 1.0f);
    }
    if (t >= 1 && !gameObject().isBeingDestroyed())
        engine::destroy(gameObject());
}
