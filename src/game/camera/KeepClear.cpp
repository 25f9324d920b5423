/*
 * Fades one sprite by its distance to the duelists. start() keeps the sprite's own opacity, and
 * lateUpdate() moves the factor `shown` between 0 and 1 and multiplies the two, so
 * half-transparent art returns to its half and not to full. The duelists are looked up each frame,
 * and a missing one does not count.
 */
#include "game/camera/KeepClear.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

void KeepClear::fields(engine::Fields& f) {
    f("clearance", clearance);
    f("fadeSeconds", fadeSeconds);
}

void KeepClear::start() {
    if (const auto* art = getComponent<engine::SpriteRenderer>())
        ownAlpha = art->color.a;
}

void KeepClear::lateUpdate() {
    auto* art = getComponent<engine::SpriteRenderer>();
    if (!art)
        return;
    engine::Runtime& runtime = gameObject().runtime();
    const float x = transform().position().x;
    bool crowded = false;
    for (const char* tag : {"Player", "enemy"})
        if (const engine::GameObject* duelist = runtime.findWithTag(tag))
            crowded = crowded || std::abs(duelist->transform().position().x - x) < clearance;
    // Before the first frame drawn the art is simply out of the way.
    const float step = settled && fadeSeconds > 0 ? engine::Time::deltaTime() / fadeSeconds : 1;
    settled = true;
    // At 0.3 s and a frame of 0.03 s the factor moves by 0.1, a full fade in ten frames. A fade
    // time of 0 gives a step of 1, an instant switch.
    shown = std::clamp(shown + (crowded ? -step : step), 0.0f, 1.0f);
    art->color.a = ownAlpha * shown;
    art->visible = shown > 0;
}
