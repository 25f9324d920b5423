/*
 * Plays a click over two polls: the first presses at the object's centre, the next releases at the
 * same point. The run's seconds must be set before the poll that compares due times with them, and
 * a covered frame reported before the next poll forgets its press.
 */
#include "ScriptedClicks.h"

#include "engine/Runtime.h"
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cstdio>

ScriptedClicks::ScriptedClicks(std::vector<ScriptedClick> clicks, engine::InputSource* inner)
    : due(std::move(clicks)), inner(inner) {
    // Latest first, so the next one is always at the back.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.atSeconds > b.atSeconds; });
}

void ScriptedClicks::frameCovered() {
    if (pressedNow && !firstMiss) {
        char at[32];
        std::snprintf(at, sizeof at, "%g", pressedNow->atSeconds);
        firstMiss =
            "\"" + pressedNow->objectName + "\" was due at " + at + " s, while an ad covered the game";
    }
}

void ScriptedClicks::poll(engine::InputState& state) {
    pressedNow.reset();
    if (inner)
        inner->poll(state);
    else
        state.pressed = false;
    // Returning here delays other due clicks by a frame, so each press gets its release first.
    if (releaseNext) {
        releaseNext = false;
        // Where it went down, whatever the inner source says: a click ends over its button.
        state.pointer = clickPoint;
        state.held = false;
        state.pressed = false;
        state.released = true;
        return;
    }
    if (!inner)
        state.released = false;
    // The small tolerance lets a click at 1 s land when the clock reads 0.9999999999.
    if (due.empty() || due.back().atSeconds > now + 1e-9)
        return;
    const ScriptedClick click = due.back();
    // Removed before the lookup, so a click whose object is absent is not tried again.
    due.pop_back();
    const engine::ui::UiRenderer* ui = engine::ui::UiRenderer::current();
    const auto centre = ui ? ui->centreOf(click.objectName) : std::nullopt;
    if (!centre) {
        if (!firstMiss)
            firstMiss = "no UI object \"" + click.objectName + "\" on screen";
        return;
    }
    pressedNow = click;
    clickPoint = *centre;
    state.pointer = clickPoint;
    state.pressPosition = clickPoint;
    state.held = true;
    state.pressed = true;
    state.released = false;
    releaseNext = true;
}
