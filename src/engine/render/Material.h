#pragma once

#include "engine/Math.h"

namespace engine {

// Which part of a renderer's texture shows, and how often. Texture coordinates run from (0, 0) at the
// bottom left of the texture to (1, 1) at its top right; the quad's corner (u, v) shows the texture at
// (u, v) * mainTextureScale + mainTextureOffset. Outside 0..1 the texture repeats, so a growing offset
// scrolls a layer and a scale of (0.5, 0.5) with an offset picks one cell of a 2x2 sprite sheet.
struct Material {
    Vec2 mainTextureOffset{0};
    Vec2 mainTextureScale{1};
};

} // namespace engine
