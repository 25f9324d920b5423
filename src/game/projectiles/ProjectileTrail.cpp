/*
 * Draws the trail by moving a fixed set of puffs along a short history of positions. start makes
 * the puffs, lateUpdate records a position every `spacing` seconds, and show places puff i at
 * point i + 1. Once the launcher on the same object sets stopUpdate, recording ends and show
 * receives a falling fade. The puffs are separate objects, so hiding and destroying them is done
 * here.
 */
#include "game/projectiles/ProjectileTrail.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/projectiles/MainLauncherController.h"

#include <algorithm>

namespace {
// Puffs lie just behind the projectile's art.
constexpr float behind = 0.05f;
} // namespace

void ProjectileTrail::fields(engine::Fields& f) {
    f("puff", puff);
    f("count", count);
    f("spacing", spacing);
    f("fadeSeconds", fadeSeconds);
}

void ProjectileTrail::start() {
    if (!puff)
        return;
    const engine::Vec3 at = transform().position();
    for (int i = 0; i < count; ++i) {
        engine::GameObject& made = engine::instantiate(*puff, at, engine::Quat{1, 0, 0, 0});
        made.name = "TrailPuff";
        // The first puff's look is kept as the base, so show scales from the original values each
        // frame and the shrinking never compounds.
        if (const auto* sprite = made.getComponent<engine::SpriteRenderer>(); sprite && i == 0) {
            puffColor = sprite->color;
            puffSize = sprite->size;
        }
        made.setActive(false);
        puffs.emplace_back(made);
    }
    points.assign(1, at);
}

void ProjectileTrail::lateUpdate() {
    if (puffs.empty())
        return;
    const auto* launcher = getComponent<MainLauncherController>();
    if (launcher && launcher->stopUpdate) {
        stoppedFor += engine::Time::deltaTime();
        // With a fade of 0.3 s, 0.1 s after the stop leaves about 0.67. A fade time of zero hides
        // the trail at once and avoids the division.
        show(fadeSeconds > 0 ? std::max(1 - stoppedFor / fadeSeconds, 0.0f) : 0);
        return;
    }
    sinceLast += engine::Time::deltaTime();
    if (sinceLast >= spacing) {
        sinceLast = 0;
        points.insert(points.begin(), transform().position());
        if (points.size() > puffs.size())
            points.pop_back();
    }
    show(1);
}

void ProjectileTrail::show(float fade) {
    for (std::size_t i = 0; i < puffs.size(); ++i) {
        engine::GameObject* made = puffs[i].get();
        if (!made)
            continue;
        // The newest point is where the projectile is: the trail starts one back.
        const bool shown = fade > 0 && i + 1 < points.size();
        if (made->activeSelf() != shown)
            made->setActive(shown);
        if (!shown)
            continue;
        // With ten puffs, the first has age 0.1 and keeps 90% of its alpha and 94% of its size;
        // the fifth, at 0.5, keeps 50% and 70%.
        const float age = static_cast<float>(i + 1) / static_cast<float>(puffs.size());
        made->transform().setPosition(points[i + 1] + engine::Vec3{0, 0, behind});
        if (auto* sprite = made->getComponent<engine::SpriteRenderer>()) {
            sprite->color = puffColor;
            sprite->color.a *= (1 - age) * fade;
            sprite->size = puffSize * (1 - 0.6f * age);
        }
    }
}

void ProjectileTrail::onDisable() {
    for (const auto& made : puffs)
        if (engine::GameObject* object = made.get())
            object->setActive(false);
}

void ProjectileTrail::onDestroy() {
    // A puff may already be gone or on its way out, so only those still standing are destroyed.
    for (const auto& made : puffs)
        if (engine::GameObject* object = made.get(); object && !object->isBeingDestroyed())
            engine::destroy(*object);
    puffs.clear();
}
