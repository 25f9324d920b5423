/*
 * Puts a line of text on a canvas object of its own, which also carries the component that counts
 * real time and destroys that object after three seconds.
 */
#include "ScreenshotNotice.h"

#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"

namespace {
constexpr float secondsShown = 3;
}

void ScreenshotNotice::update() {
    shownFor += engine::Time::unscaledDeltaTime();
    if (shownFor >= secondsShown)
        engine::destroy(gameObject());
}

void ScreenshotNotice::show(engine::Runtime& runtime, const std::string& message) {
    engine::GameObject& canvas = runtime.createObject("ScreenshotNotice");
    canvas.dontDestroyOnLoad();
    canvas.addComponent<engine::ui::Canvas>().sortingOrder = 1000;
    canvas.addComponent<ScreenshotNotice>();
    engine::GameObject& line = runtime.createObject("ScreenshotNoticeText");
    line.transform().setParent(&canvas.transform(), false);
    line.addComponent<engine::ui::SafeArea>();
    auto& place = line.addComponent<engine::ui::RectTransform>();
    // The anchors span the parent's full width at its bottom edge, so the sizeDelta adds no width
    // and gives a height of 44; the pivot at the bottom makes the line grow upwards.
    place.anchorMin = {0, 0};
    place.anchorMax = {1, 0};
    place.pivot = {0.5f, 0};
    place.sizeDelta = {0, 44};
    line.addComponent<engine::ui::Image>().color = {0, 0, 0, 0.6f};
    auto& text = line.addComponent<engine::ui::Text>();
    text.text = message;
    text.fontSize = 20;
}
