#pragma once

#include "engine/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// The game view: the whole output when its shape lies between 4:3 and 12:5, else the widest or tallest
// such rectangle centred in it, with black bars beside it. Its size in pixels belongs to the runtime
// (Runtime::screenSize) and is shared by everything that maps between the world, the pointer and the
// drawing (cameras, UI, input): the world renderer sets it from its device when it is made and every frame
// it draws. Cameras always see at least the 16:9 box the game is laid out for (see Camera).
class Screen {
public:
    // The shape the world is laid out for: a camera sees at least this box at any game view.
    static constexpr float aspect = 16.0f / 9.0f;
    // The narrowest and widest game views; outputs beyond them get bars. The widest takes in every
    // ultrawide screen sold as "21:9" (2560x1080, 3440x1440 and 3840x1600 are wider than 21:9 itself).
    static constexpr float narrowest = 4.0f / 3.0f;
    static constexpr float widest = 12.0f / 5.0f;

    // The current runtime's game view, in pixels; 1280x720 until a renderer says otherwise.
    static Vec2 size();
    static void setSize(Vec2 pixels);

    // The game view in an output of `outputSize` device pixels, centred, in whole pixels.
    static PixelRect letterbox(Vec2 outputSize);
};

} // namespace engine
