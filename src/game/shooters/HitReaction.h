#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class Prefab;
class SpriteRenderer;
} // namespace engine

class CameraController;

// How a duelist shows that it was hit, on the figure tagged "Player" or "enemy" beside its shooter: on a
// direct hit the game stands still for a moment (a hit-stop that leaves the time scale alone), the camera
// shakes by the damage, the damage rises from the hit point ("-25", and "Headshot!" over a head hit), and the
// figure flinches with a red flash. Once the duelist's health is gone it falls to the ground, within the
// second before the result panel.
class HitReaction : public engine::Component {
public:
    static constexpr std::string_view typeId = "HitReaction";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void update() override;

    // A hit of `damage` points on the zone tagged `zoneTag` ("enemyHead", ...; empty for a blast) at `point`.
    void hit(std::string_view zoneTag, int damage, engine::Vec3 point);

    // What rises from a hit: the damage ("-25") and, over a head, the call "Headshot!" (else empty).
    struct Caption {
        std::string damage;
        std::string call;
    };
    static Caption captionFor(std::string_view zoneTag, int damage);
    // World units the camera shakes by for `damage` points.
    static float shakeFor(int damage);

    // The figure's art, which flinches, flashes and falls; the arm, which goes with the fall.
    engine::Ref<engine::GameObject> figure;
    engine::Ref<engine::GameObject> arm;
    engine::Prefab* damageNumber = nullptr;
    engine::Prefab* callout = nullptr;
    // +1 leans and falls backwards, away from the other duelist; -1 forwards.
    float fallTowards = 1;
    float hitStopSeconds = 0.08f;
    float flinchDegrees = 9;

    bool fallen() const { return hasFallen; }

private:
    int health() const;
    engine::Routine flinch();
    engine::Routine fall();
    void lean(engine::GameObject& art, float degrees) const;

    engine::Ref<CameraController> cam;
    engine::Quat figureRest{1, 0, 0, 0};
    bool hasFallen = false;
};
