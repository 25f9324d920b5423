#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// One aiming dot: it flies the arc of the shot being aimed, shrinks to a quarter over its one-second life
// and vanishes the moment the pointer is released.
class trajectoryPointController : public engine::Component {
public:
    static constexpr std::string_view typeId = "trajectoryPointController";
    std::string_view typeName() const override { return typeId; }
    void start() override;
    void update() override;

private:
    engine::Routine changeScale();

    engine::Vec3 StartingScale{1};
    engine::Vec3 targetScale{0.25f};
};
