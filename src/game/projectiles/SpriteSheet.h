#pragma once

#include "engine/Math.h"

#include <string_view>

namespace engine {
class Fields;
class GameObject;
struct Material;
} // namespace engine

// The frame clock of a sprite sheet: one texture holding `tileX` x `tileY` equal frames in a grid, read left
// to right, top row first, and shown one at a time through a material's texture offset and scale. The frame
// comes from the scaled time since `startTime`, so the animation stands still in a pause and never drifts.
struct SpriteSheet {
    int tileX = 1;
    int tileY = 1;
    float framesPerSecond = 16;

    // The running number of the frame shown, row by row from the top left.
    int index = 0;
    // Texture scale of one frame: (1 / tileX, 1 / tileY).
    engine::Vec2 size{1};
    // Column (0 = left) and row (0 = top) of the frame shown.
    int uIndex = 0;
    int vIndex = 0;
    // Texture offset of the frame shown.
    engine::Vec2 offset{0};
    // Scaled time of the first frame, seconds.
    float startTime = 0;

    // Declares tileX, tileY and framesPerSecond as designer fields.
    void fields(engine::Fields& f);
    // Starts at frame 0 at scaled time `now`; a sheet of fewer than one column or row is read as one, with a
    // log line naming `owner`.
    void begin(float now, const engine::GameObject& owner, std::string_view component);
    // Works out the frame due at scaled time `now`.
    void step(float now);
    // Shows the current frame through the material's texture offset and scale.
    void show(engine::Material& material) const;
    int lastFrame() const { return tileX * tileY - 1; }
};
