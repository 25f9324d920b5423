/*
 * Shrinks an aiming dot and removes it, by the one-second limit set in start or earlier, when
 * update sees the pointer's button go up.
 */
#include "game/shooters/trajectoryPointController.h"

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

void trajectoryPointController::start() {
    StartingScale = transform().localScale();
    // Both scales must be set before changeScale starts easing between them.
    targetScale = StartingScale * 0.25f;
    startRoutine(changeScale());
    engine::destroy(gameObject(), 1);
}

void trajectoryPointController::update() {
    if (engine::Input::getMouseButtonUp(0))
        engine::destroy(gameObject());
}

engine::Routine trajectoryPointController::changeScale() {
    float t = 0;
    do {
        t += engine::Time::deltaTime();
        transform().setLocalScale(engine::smoothstep(StartingScale, targetScale, t));
        co_await engine::nextFrame();
    } while (t < 1);
}
