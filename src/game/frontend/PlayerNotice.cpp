/*
 * Builds a small canvas with one line of text in code, and the component on that canvas counts
 * real time until it destroys the whole object. The object's fixed name is how show() finds an
 * earlier notice to replace.
 */
#include "game/frontend/PlayerNotice.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"

namespace {
constexpr const char* noticeName = "PlayerNotice";
}

void PlayerNotice::update() {
    // Unscaled time, so a notice also runs out while the time scale is 0.
    shownFor += engine::Time::unscaledDeltaTime();
    if (shownFor >= secondsShown && !gameObject().isBeingDestroyed())
        engine::destroy(gameObject());
}

void PlayerNotice::show(engine::Runtime& runtime, const std::string& message) {
    // An object already marked for destruction may still be found by name, so it is not destroyed
    // twice.
    if (engine::GameObject* shown = runtime.find(noticeName); shown && !shown->isBeingDestroyed())
        engine::destroy(*shown);
    engine::GameObject& canvas = runtime.createObject(noticeName);
    canvas.addComponent<engine::ui::Canvas>().sortingOrder = 900;
    canvas.addComponent<PlayerNotice>();
    engine::GameObject& line = runtime.createObject("PlayerNoticeText");
    line.transform().setParent(&canvas.transform(), false);
    line.addComponent<engine::ui::SafeArea>();
    auto& place = line.addComponent<engine::ui::RectTransform>();
    // Both anchors and the pivot sit at the bottom centre, so the strip covers heights 120 to 176
    // (120 + 56).
    place.anchorMin = {0.5f, 0};
    place.anchorMax = {0.5f, 0};
    place.pivot = {0.5f, 0};
    place.anchoredPosition = {0, 120};
    place.sizeDelta = {640, 56};
    auto& strip = line.addComponent<engine::ui::Image>();
    strip.color = {0.17f, 0.13f, 0.22f, 0.85f};
    strip.raycastTarget = false;
    auto& text = line.addComponent<engine::ui::Text>();
    text.text = message;
    text.font = engine::ui::FontFace::Display;
    text.fontSize = 26;
    text.raycastTarget = false;
}
