/*
 * Enabling the component lets the canvas group take input and starts a coroutine that raises its
 * alpha; disabling stops that coroutine and blanks the group.
 */
#include "game/frontend/DialogAnimation.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

void DialogAnimation::onEnable() {
    screen = getComponent<engine::ui::CanvasGroup>();
    screen->interactable = true;
    screen->blocksRaycasts = true;
    startRoutine(ChangeFloatVal(0, 1, 0.5f));
}

void DialogAnimation::onDisable() {
    // A fade still running would bring the hidden panel back.
    stopAllRoutines();
    screen->alpha = 0;
    screen->interactable = false;
    screen->blocksRaycasts = false;
}

engine::Routine DialogAnimation::ChangeFloatVal(float start, float end, float duration) {
    float elapsed = 0;
    // The loop ends only after a step beyond `duration`; the clamp turns that step into `end`
    // itself.
    while (elapsed <= duration) {
        elapsed += engine::Time::deltaTime();
        screen->alpha = start + (end - start) * std::clamp(elapsed / duration, 0.0f, 1.0f);
        co_await engine::nextFrame();
    }
}
