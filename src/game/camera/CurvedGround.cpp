/*
 * Lays a strip of tiles along a sine wave and answers how high that wave is at a given place.
 * Building and surfaceHeight() both go through waveHeight(), so objects placed by the latter agree
 * with the ground. nextPosition serves as the building cursor in x only; its y stays the wave's
 * base height, so the answer is the same before and after building.
 */
#include "game/camera/CurvedGround.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace {
// 0.06 pi: one wave every 33.3 units.
constexpr float waveNumber = 0.18849556f;
constexpr float waveAmplitude = 1.15f;
// Neighbouring tiles overlap, so the joints never show a gap.
constexpr float tileOverlap = 1.4f;
constexpr float tileHeight = 3.8f;
constexpr float degreesPerRadian = 57.29578f;
} // namespace

void CurvedGround::fields(engine::Fields& f) {
    f("bgHolder", bgHolder);
    f("tile", tile);
}

// With a base of -0.6 the wave is at -0.6 for x = 0 and peaks at 0.55 a quarter wave on, near x =
// 8.3.
float CurvedGround::waveHeight(float x, float baseHeight) {
    return baseHeight + waveAmplitude * std::sin(waveNumber * x);
}

float CurvedGround::surfaceHeight(float x) const {
    const engine::Vec3 holder = bgHolder ? bgHolder->transform().position() : engine::Vec3{0};
    return holder.y + waveHeight(x - holder.x, nextPosition.y);
}

void CurvedGround::createCurvedBg() {
    if (!tile || !bgHolder) {
        if (numSegments > 0)
            engine::log("CurvedGround on \"" + gameObject().name +
                        "\" has no tile or no bgHolder: no ground built");
        return;
    }
    // With the defaults the 180 segments run from x = -80 to x = 100.
    for (int segment = 0; segment < numSegments; ++segment) {
        const engine::Vec2 from{nextPosition.x, waveHeight(nextPosition.x, nextPosition.y)};
        const float x1 = nextPosition.x + segmentSize;
        const engine::Vec2 to{x1, waveHeight(x1, nextPosition.y)};
        // The angle of the straight line between the segment's two ends: from x = 0 to 1 the wave
        // rises about 0.22, which gives roughly 12 degrees.
        const float slope = std::atan2(to.y - from.y, to.x - from.x) * degreesPerRadian;

        engine::GameObject& piece = gameObject().runtime().instantiate(*tile);
        piece.name = "curvedBg";
        engine::Transform& placed = piece.transform();
        // The parent comes first, because the scale, position and angles set next are meant in the
        // holder's frame.
        placed.setParent(&bgHolder->transform(), false);
        placed.setLocalScale({tileOverlap * glm::distance(from, to), tileHeight, 1});
        placed.setLocalPosition({from.x, from.y, nextPosition.z});
        placed.setLocalEulerAngles({0, 0, slope});
        nextPosition.x += segmentSize;
    }
}
