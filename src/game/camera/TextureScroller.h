#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// A backdrop layer that follows the camera sideways at 1 / `coef` of its pace: with `coef` 1 it stays fixed
// under the camera, with more it lags behind and seems farther away.
class TextureScroller : public engine::Component {
public:
    static constexpr std::string_view typeId = "TextureScroller";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void update() override;

    // Designer range 1 to 5.
    float coef = 1.2f;
    engine::Ref<engine::GameObject> cam;
};
