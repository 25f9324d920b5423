#pragma once

#include "engine/Component.h"

#include <vector>

class CurvedGround;

namespace engine {
class GameObject;
}

// Keeps figures standing on the curved ground wherever they are put or step to: from the scene's start (its
// objects placed by their own creation hooks) and after every update, while that ground is switched on,
// each figure's height becomes the ground's height at its x plus `footHeight`. On the flat ground it leaves
// them alone.
class StandOnGround : public engine::Component {
public:
    static constexpr std::string_view typeId = "StandOnGround";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void onEnable() override { placeFigures(); }
    void lateUpdate() override { placeFigures(); }

    engine::Ref<CurvedGround> ground;
    std::vector<engine::Ref<engine::GameObject>> figures;
    // From a figure's position down to its feet, world units.
    float footHeight = 1.3f;

private:
    void placeFigures();
};
