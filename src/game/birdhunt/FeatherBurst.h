#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

// The puff of a bird that was hit: every child of its object is a feather that bursts out from the centre,
// slows, sinks and tumbles while it fades. The feathers move in world space, facing the camera whatever
// the object's own turn. Removing the object is left to a QuickDestroy beside it.
class FeatherBurst : public engine::Component {
public:
    static constexpr std::string_view typeId = "FeatherBurst";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void update() override;

    // Fastest outward speed at the burst, world units per second.
    float burstSpeed = 3;
    // Downward pull, world units per second squared.
    float sinkRate = 4;
    // How fast a feather loses its speed, per second.
    float airDrag = 3;
    // Fastest tumble, degrees per second.
    float tumbleSpeed = 360;
    // Seconds until a feather has faded out.
    float fadeTime = 1;

private:
    struct Feather {
        engine::Vec3 position;
        engine::Vec3 velocity;
        float angle;
        float tumble;
    };
    std::vector<Feather> feathers;
    float age = 0;
};
