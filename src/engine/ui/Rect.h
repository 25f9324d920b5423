#pragma once

#include "engine/Math.h"

namespace engine::ui {

// An axis-aligned rectangle; the UI uses it in game-view pixels, origin at the bottom left, y up.
struct Rect {
    Vec2 min{0};
    Vec2 max{0};

    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    // Edges included, so a point on the border of two neighbours hits both and the topmost wins.
    bool contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

} // namespace engine::ui
