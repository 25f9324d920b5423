/*
 * Turns elapsed time into one cell of a grid texture. begin must come first, as it rules out the
 * zero tile counts that step would divide by; show then writes what step last computed.
 */
#include "game/projectiles/SpriteSheet.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Material.h"

#include <cmath>
#include <string>

void SpriteSheet::fields(engine::Fields& f) {
    f("tileX", tileX);
    f("tileY", tileY);
    f("framesPerSecond", framesPerSecond);
}

void SpriteSheet::begin(float now, const engine::GameObject& owner, std::string_view component) {
    if (tileX < 1 || tileY < 1) {
        engine::log(std::string{component} + " on \"" + owner.name + "\": a sheet of " +
                    std::to_string(tileX) + " x " + std::to_string(tileY) + " frames is read as 1 x 1");
        tileX = tileY = 1;
    }
    index = 0;
    startTime = now;
}

void SpriteSheet::step(float now) {
    // The remainder loops the animation: 4 x 2 frames at 16 per second give 9.6 after 0.6 s, which
    // wraps to frame 1.
    const float frame = std::fmod((now - startTime) * framesPerSecond, static_cast<float>(tileX * tileY));
    index = static_cast<int>(frame);
    vIndex = index / tileX;
    uIndex = index - vIndex * tileX;
    size = {1.0f / tileX, 1.0f / tileY};
    // V runs upwards while rows count down: frame 5 of 4 x 2 is column 1, row 1, at offset (0.25,
    // 0).
    offset = {uIndex * size.x, 1 - size.y - vIndex * size.y};
}

void SpriteSheet::show(engine::Material& material) const {
    material.mainTextureOffset = offset;
    material.mainTextureScale = size;
}
