#include "game/shooters/HitReaction.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/CameraController.h"
#include "game/match/FloatingText.h"
#include "game/match/MatchState.h"
#include "game/shooters/EnemyController.h"
#include "game/shooters/PlayerController.h"

#include <algorithm>

namespace {

// The figure's lean on a hit, and back; its red flash.
constexpr float flinchSeconds = 0.26f;
constexpr engine::Color flash{1, 0.45f, 0.45f, 1};
// The fall to the ground, well inside the second before the result panel.
constexpr float fallSeconds = 0.5f;
constexpr float fallenDegrees = 88;
// The call stands clear above the damage number, also while both pop in at their largest.
constexpr engine::Vec3 callAbove{0, 1.2f, 0};
// Popups stand in front of everything of the duel.
constexpr float popupDepth = -3;

} // namespace

void HitReaction::fields(engine::Fields& f) {
    f("figure", figure);
    f("arm", arm);
    f("damageNumber", damageNumber);
    f("callout", callout);
    f("fallTowards", fallTowards);
    f("hitStopSeconds", hitStopSeconds);
    f("flinchDegrees", flinchDegrees);
}

void HitReaction::awake() {
    if (engine::GameObject* camera = gameObject().runtime().findWithTag("MainCamera"))
        cam = camera->getComponent<CameraController>();
    if (engine::GameObject* art = figure.get())
        figureRest = art->transform().localRotation();
    hasFallen = false;
}

HitReaction::Caption HitReaction::captionFor(std::string_view zoneTag, int damage) {
    const bool head = zoneTag.size() >= 4 && zoneTag.substr(zoneTag.size() - 4) == "Head";
    return {"-" + std::to_string(damage), head ? "Headshot!" : ""};
}

float HitReaction::shakeFor(int damage) { return 0.06f + 0.006f * static_cast<float>(std::max(damage, 0)); }

int HitReaction::health() const {
    // The enemy's figure may carry the second player's aim too; its health is the enemy's.
    if (const auto* shooter = getComponent<EnemyController>())
        return shooter->enemyCurrentHealth;
    if (const auto* shooter = getComponent<PlayerController>())
        return shooter->playerCurrentHealth;
    return 1;
}

void HitReaction::hit(std::string_view zoneTag, int damage, engine::Vec3 point) {
    // A blast has the explosion's own shake; the stop is for the thud of a direct hit.
    if (!zoneTag.empty())
        gameObject().runtime().clock().hold(hitStopSeconds);
    if (CameraController* camera = cam.get())
        camera->shake(shakeFor(damage));
    const Caption caption = captionFor(zoneTag, damage);
    const engine::Vec3 at{point.x, point.y + 0.3f, popupDepth};
    if (damageNumber)
        FloatingText::spawn(*damageNumber, caption.damage, at).name = "DamageNumber";
    if (callout && !caption.call.empty())
        FloatingText::spawn(*callout, caption.call, at + callAbove).name = "Callout";
    if (!hasFallen)
        startRoutine(flinch());
}

void HitReaction::update() {
    if (hasFallen || health() > 0 || !match::state(*this).gameIsStarted)
        return;
    hasFallen = true;
    stopAllRoutines();
    startRoutine(fall());
}

// About the figure's own z axis, after its rest pose: a mirrored figure leans the mirrored way, so +1 is
// backwards for both duelists.
void HitReaction::lean(engine::GameObject& art, float degrees) const {
    art.transform().setLocalRotation(figureRest * engine::eulerToQuat({0, 0, degrees}));
}

engine::Routine HitReaction::flinch() {
    engine::GameObject* art = figure.get();
    if (!art)
        co_return;
    auto* sprite = art->getComponent<engine::SpriteRenderer>();
    const engine::Color own = sprite ? sprite->color : engine::Color{1};
    float t = 0;
    while (t < 1) {
        t = std::min(t + engine::Time::deltaTime() / flinchSeconds, 1.0f);
        // Straight back, then easing home.
        const float amount = t < 0.25f ? t / 0.25f : engine::smoothstep(1, 0, (t - 0.25f) / 0.75f);
        if ((art = figure.get()) == nullptr)
            co_return;
        lean(*art, fallTowards * flinchDegrees * amount);
        if (sprite)
            sprite->color = t < 0.5f ? own * flash : own;
        co_await engine::nextFrame();
    }
}

engine::Routine HitReaction::fall() {
    if (engine::GameObject* limb = arm.get())
        limb->setActive(false);
    float t = 0;
    while (t < 1) {
        t = std::min(t + engine::Time::deltaTime() / fallSeconds, 1.0f);
        engine::GameObject* art = figure.get();
        if (!art)
            co_return;
        // Toppling speeds up as a body does, with a small bounce at the end.
        const float tip = t * t;
        const float bounce = t > 0.85f ? std::sin((t - 0.85f) / 0.15f * 3.14159f) * 0.04f : 0;
        lean(*art, fallTowards * fallenDegrees * (tip - bounce));
        if (auto* sprite = art->getComponent<engine::SpriteRenderer>())
            sprite->color = engine::Color{1};
        co_await engine::nextFrame();
    }
}
