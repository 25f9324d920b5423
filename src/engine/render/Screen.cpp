/*
 * Passes the view's size through to the current runtime and fits the game view into an output.
 */
#include "engine/render/Screen.h"

#include "engine/Runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 Screen::size() { return Runtime::current().screenSize(); }

void Screen::setSize(Vec2 pixels) { Runtime::current().setScreenSize(pixels); }

PixelRect Screen::letterbox(Vec2 outputSize) {
    // An output of 1000x1000 gives width 1000 and height 750, so x is 0 and y is 125.
    const float width = std::round(std::min(outputSize.x, outputSize.y * widest));
    const float height = std::round(std::min(outputSize.y, outputSize.x / narrowest));
    return {std::floor((outputSize.x - width) / 2), std::floor((outputSize.y - height) / 2), width, height};
}

} // namespace engine
