#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Prefab;
}

// Shows the seconds a bird hit buys: whenever the hunt's time grows, a "+3 s" rises beside the timer this
// component sits on (a UI object), so the countdown's jump reads as a reward.
class BonusTimePopup : public engine::Component {
public:
    static constexpr std::string_view typeId = "BonusTimePopup";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;
    void update() override;

    engine::Prefab* popup = nullptr;
    // Where the popup starts, reference pixels from this object's anchor.
    engine::Vec2 offset{0, 40};

private:
    float lastTimer = 0;
};
