#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class Prefab;
} // namespace engine

// A wavy ground built before the first frame from `numSegments` copies of one tile, each a child of
// `bgHolder` named "curvedBg", laid along a sine wave and turned to its slope. A tile is placed by its
// pivot at the start of its segment, so a tile whose pivot is its top left corner has its top edge on the
// wave.
class CurvedGround : public engine::Component {
public:
    static constexpr std::string_view typeId = "CurvedGround";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override { createCurvedBg(); }

    // The height of the wave at x, in the holder's frame: where a tile's pivot sits.
    static float waveHeight(float x, float baseHeight);
    // The world height of the wave at world `x`, for a holder that is neither turned nor scaled.
    float surfaceHeight(float x) const;

    engine::Ref<engine::GameObject> bgHolder;
    engine::Prefab* tile = nullptr;
    // Fixed by construction, not by designers. World units.
    float segmentSize = 1;
    int numSegments = 180;
    // x: where the next segment starts (advanced while building); y: base height of the wave; z: depth.
    engine::Vec3 nextPosition{-80, -0.6f, 0.5f};

private:
    void createCurvedBg();
};
