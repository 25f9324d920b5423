#pragma once

#include "engine/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// The game view: a 16:9 rectangle letterboxed inside whatever the output is. Its size in pixels is shared by
// everything that maps between the world, the pointer and the drawing (cameras, UI, input): the world
// renderer sets it from its device when it is made and every frame it draws.
class Screen {
public:
    static constexpr float aspect = 16.0f / 9.0f;

    // Game-view pixels; 1280x720 until a renderer says otherwise.
    static Vec2 size() { return viewSize; }
    static void setSize(Vec2 pixels) { viewSize = pixels; }

    // The largest 16:9 rectangle centred in an output of `outputSize` device pixels, in whole pixels;
    // the rest are the black bars.
    static PixelRect letterbox(Vec2 outputSize);

private:
    static inline Vec2 viewSize{1280, 720};
};

} // namespace engine
