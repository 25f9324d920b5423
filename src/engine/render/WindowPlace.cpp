/*
 * Works out a window's opening rectangle by arithmetic alone: a remembered place is tested with
 * its frame added, and otherwise the wanted size is scaled into the room the frame leaves in the
 * first area.
 */
#include "engine/render/WindowPlace.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// So a side scaled to exactly the room left is not a point short by rounding.
constexpr double roundingSlack = 1e-6;

ScreenRect withFrame(const ScreenRect& inside, const WindowBorders& borders) {
    return {inside.x - borders.left, inside.y - borders.top, inside.width + borders.left + borders.right,
            inside.height + borders.top + borders.bottom};
}

// Edges are inclusive, so a rectangle that exactly fills the area passes.
bool contains(const ScreenRect& area, const ScreenRect& rect) {
    return rect.x >= area.x && rect.y >= area.y && rect.x + rect.width <= area.x + area.width &&
           rect.y + rect.height <= area.y + area.height;
}

} // namespace

ScreenRect fitWindow(std::optional<ScreenRect> remembered, WindowSize wanted, WindowSize smallest,
                     WindowBorders borders, const std::vector<ScreenRect>& usableAreas) {
    if (remembered && remembered->width >= smallest.width && remembered->height >= smallest.height &&
        std::any_of(usableAreas.begin(), usableAreas.end(),
                    [&](const ScreenRect& area) { return contains(area, withFrame(*remembered, borders)); }))
        return *remembered;
    if (usableAreas.empty())
        return {borders.left, borders.top, wanted.width, wanted.height};
    const ScreenRect& area = usableAreas.front();
    const int roomWidth = area.width - borders.left - borders.right;
    const int roomHeight = area.height - borders.top - borders.bottom;
    // The 1.0 keeps a small window from being enlarged. Wanted 1280x720 in a room of 1000x670
    // gives min(1, 0.78125, 0.93), so 1000x562 after rounding down.
    const double scale = std::min({1.0, static_cast<double>(roomWidth) / wanted.width,
                                   static_cast<double>(roomHeight) / wanted.height});
    // The minimum is applied last, so it wins over both the room and the shape.
    const int fittedWidth =
        std::max(smallest.width, static_cast<int>(std::floor(wanted.width * scale + roundingSlack)));
    const int fittedHeight =
        std::max(smallest.height, static_cast<int>(std::floor(wanted.height * scale + roundingSlack)));
    // If the minimum exceeds the room, the difference is negative and the window overhangs both
    // sides equally: room 300, width 320 shifts it by -10.
    return {area.x + borders.left + (roomWidth - fittedWidth) / 2,
            area.y + borders.top + (roomHeight - fittedHeight) / 2, fittedWidth, fittedHeight};
}

} // namespace engine
