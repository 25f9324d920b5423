#pragma once

#include "engine/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// The game view: a 16:9 rectangle letterboxed inside whatever the output is. Its size in pixels belongs to
// the runtime (Runtime::screenSize) and is shared by everything that maps between the world, the pointer
// and the drawing (cameras, UI, input): the world renderer sets it from its device when it is made and
// every frame it draws.
class Screen {
public:
    static constexpr float aspect = 16.0f / 9.0f;

    // The current runtime's game view, in pixels; 1280x720 until a renderer says otherwise.
    static Vec2 size();
    static void setSize(Vec2 pixels);

    // The largest 16:9 rectangle centred in an output of `outputSize` device pixels, in whole pixels;
    // the rest are the black bars.
    static PixelRect letterbox(Vec2 outputSize);
};

} // namespace engine
