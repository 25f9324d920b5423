#pragma once

#include "engine/Component.h"

namespace engine {
class SpriteRenderer;
}

// Slides the texture of its object's renderer sideways at 0.4 x `coef` of its width per second of scaled
// time, after every update: drifting clouds. The texture must repeat horizontally to show no edge.
class SimpleScroller : public engine::Component {
public:
    static constexpr std::string_view typeId = "SimpleScroller";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void lateUpdate() override;

    // The current texture offset, in texture widths; grows without bound.
    float offset = 0;
    float damper = 0.4f;
    float coef = 1;

private:
    engine::Ref<engine::SpriteRenderer> renderer;
};
