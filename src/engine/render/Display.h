#pragma once

#include "engine/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/WindowPlace.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

enum class DisplayMode {
    // A resizable, high-DPI-aware window; an accelerated renderer where the machine has one, else software.
    Window,
    // No window: frames drawn in memory for screenshots, through OpenGL by SDL's offscreen video driver
    // (EGL, no X server), else SDL's software renderer.
    Offscreen,
    // Nothing drawn at all (NullRenderDevice), no SDL.
    None,
};

struct DisplayOptions {
    DisplayMode mode = DisplayMode::Window;
    // A window's size in screen points, shrunk to fit the screen it opens on; for offscreen and none, the
    // output in pixels.
    int width = 1280;
    int height = 720;
    // Where the window was when last closed: it opens there again if that still fits a display.
    std::optional<ScreenRect> place{};
    bool fullscreen = false;
    bool vsync = true;
    // Draw with SDL's software renderer even where OpenGL is available: nothing to start up, slower per quad.
    bool softwareRenderer = false;
    // Draw only what changed since the frame before, where presenting is seen to keep the last frame
    // (see SdlRenderDevice::setDrawChangesOnly).
    bool drawChangesOnly = false;
    std::string title = "Long Draw";
    // The window's icon, an SVG file; none when empty or unreadable.
    std::filesystem::path icon{};
};

// What the window told the app since the last poll. Transient: one poll's worth.
struct DisplayEvents {
    bool quitRequested = false;
    // The last change of focus: gained (true), or lost or sent to the background (false).
    std::optional<bool> focusChanged;
    // F11 or Alt+Enter.
    bool toggleFullscreen = false;
    // F12.
    bool screenshotRequested = false;
    // The output changed size, and with it the game view.
    bool resized = false;
};

// Where the game is shown: owns SDL's video, the window (if any) and the render device. One frame of the app:
//
//     const DisplayEvents events = display->pollEvents();   // before Runtime::frame
//     runtime.frame(delta);                                 // the drawers draw into display->device()
//     if (events.screenshotRequested) display->device().saveScreenshot(file);
//     display->device().present();
//
// Textures, the texture library and renderers made on the device must go before the display.
class Display {
public:
    // A one-line std::runtime_error when it cannot open.
    static std::unique_ptr<Display> open(const DisplayOptions& options);
    virtual ~Display() = default;

    virtual RenderDevice& device() = 0;
    // The window's pointer and touches, to give to Runtime::setInputSource; reports nothing without a window.
    virtual InputSource& input() = 0;
    // Takes every event waiting: the window's come back, the pointer's are kept for the input's next poll.
    virtual DisplayEvents pollEvents() = 0;
    // Borderless on the whole desktop, or back to a window; nothing without a window.
    virtual void setFullscreen(bool fullscreen) = 0;
    virtual bool fullscreen() const = 0;
    // The window's place on the screens now, to open there next time; none without a window, or while it
    // is fullscreen or minimised.
    virtual std::optional<ScreenRect> windowPlace() const { return std::nullopt; }
    // The window is minimised: nothing drawn would be seen. Never without a window.
    virtual bool minimised() const { return false; }
    // Sleeps until an event arrives or `seconds` pass, for a loop with nothing to draw.
    virtual void waitForEvents(double seconds) = 0;
    // What draws: "opengl", "software", "none" ...
    virtual std::string rendererName() const = 0;
    // The screen's refresh rate in Hz; 0 when unknown or without a window.
    virtual double refreshRate() const { return 0; }
    // Whether presenting was asked to wait for the screen (it may still not).
    virtual bool vsyncAsked() const { return false; }
    // Call once the first frame has been presented: what a window can do without until then (its icon,
    // game controllers) is done now.
    virtual void firstFrameShown() {}
};

} // namespace engine
