/*
 * Moves the child sprites as a small particle simulation. awake() makes one Feather per child, all
 * at the object's position at that moment, so the object must already be in place. update() then
 * steps each Feather and writes it to the child of the same index, which ties the list to the
 * order of the children.
 */
#include "game/birdhunt/FeatherBurst.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float fullTurn = 6.2831853f;
}

void FeatherBurst::fields(engine::Fields& f) {
    f("burstSpeed", burstSpeed);
    f("sinkRate", sinkRate);
    f("airDrag", airDrag);
    f("tumbleSpeed", tumbleSpeed);
    f("fadeTime", fadeTime);
}

void FeatherBurst::awake() {
    const engine::Vec3 centre = transform().position();
    for (std::size_t i = 0; i < transform().children().size(); ++i) {
        const float heading = engine::Random::range(0.0f, fullTurn);
        const float speed = burstSpeed * engine::Random::range(0.4f, 1.0f);
        feathers.push_back({centre,
                            {std::cos(heading) * speed, std::sin(heading) * speed, 0},
                            engine::Random::range(0.0f, 360.0f),
                            engine::Random::range(-tumbleSpeed, tumbleSpeed)});
    }
}

void FeatherBurst::update() {
    const float dt = engine::Time::deltaTime();
    age += dt;
    const float opacity = std::clamp(1 - age / fadeTime, 0.0f, 1.0f);
    const auto& children = transform().children();
    for (std::size_t i = 0; i < feathers.size() && i < children.size(); ++i) {
        Feather& feather = feathers[i];
        // At a drag of 3 and a frame of 0.02 s this keeps 94% of the speed. The floor at 0 stops a
        // frame longer than 1/3 s from reversing the feather.
        feather.velocity *= std::max(0.0f, 1 - airDrag * dt);
        // Pull and drag balance at sinkRate / airDrag, so with the defaults the fall levels off at
        // about 1.33 units per second.
        feather.velocity.y -= sinkRate * dt;
        feather.position += feather.velocity * dt;
        feather.angle += feather.tumble * dt;
        engine::Transform& shown = *children[i];
        shown.setPosition(feather.position);
        // Set as a world rotation, which cancels the -90 degree turn the burst is created with;
        // otherwise the feathers would be seen edge on.
        shown.setRotation(engine::eulerToQuat({0, 0, feather.angle}));
        if (auto* renderer = shown.gameObject().getComponent<engine::SpriteRenderer>())
            renderer->color.a = opacity;
    }
}
