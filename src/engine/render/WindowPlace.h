#pragma once

#include <optional>
#include <vector>

namespace engine {

// A rectangle on the screens, in screen points, y down; a window's is its inside, without the frame.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The frame the window manager draws around a window (the title bar is most of `top`), in screen points.
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    bool operator==(const WindowBorders&) const = default;
};

// Where a window opens. `remembered` is kept when, with its frame, it lies whole in the usable area of one
// of `usableAreas` (a display's bounds without its panels) and is at least `smallest`. Otherwise the window
// is `wanted` shrunk, keeping its shape, until it and its frame fit the first area, and centred there; it
// never goes below `smallest`. With no area at all, it is `wanted` with its frame's corner at (0, 0).
ScreenRect fitWindow(std::optional<ScreenRect> remembered, WindowSize wanted, WindowSize smallest,
                     WindowBorders borders, const std::vector<ScreenRect>& usableAreas);

} // namespace engine
