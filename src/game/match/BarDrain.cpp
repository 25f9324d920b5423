/*
 * Restarts two slides whenever the Image's fillAmount differs from `goal`. Both begin at the
 * values last drawn, so a second hit in mid-slide causes no jump.
 */
#include "game/match/BarDrain.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

#include <algorithm>

void BarDrain::fields(engine::Fields& f) {
    f("lagBar", lagBar);
    f("drainSeconds", drainSeconds);
    f("lagDelay", lagDelay);
    f("lagSeconds", lagSeconds);
}

void BarDrain::awake() {
    const auto* bar = getComponent<engine::ui::Image>();
    // All start at the present fill, so nothing slides until it changes.
    goal = shown = lag = shownFrom = lagFrom = bar ? bar->fillAmount : 1;
}

void BarDrain::lateUpdate() {
    auto* bar = getComponent<engine::ui::Image>();
    if (!bar)
        return;
    if (bar->fillAmount != goal) {
        shownFrom = shown;
        lagFrom = lag;
        goal = bar->fillAmount;
        since = 0;
    }
    since += engine::Time::deltaTime();
    const auto eased = [](float from, float to, float t) { return engine::smoothstep(from, to, t); };
    shown = eased(shownFrom, goal, drainSeconds > 0 ? since / drainSeconds : 1);
    // A bar that grows back (a new match) has nothing to lag behind.
    const float lagT = goal > lagFrom ? 1 : lagSeconds > 0 ? (since - lagDelay) / lagSeconds : 1;
    // Negative during the delay: 0.2 s after a hit the defaults give (0.2 - 0.35) / 0.45, raised
    // to 0, which holds the old value.
    lag = eased(lagFrom, goal, std::max(lagT, 0.0f));
    bar->shownFill = shown;
    if (engine::ui::Image* behind = lagBar.get())
        behind->fillAmount = std::max(lag, shown);
}
