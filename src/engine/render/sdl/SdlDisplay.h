#pragma once

#include "engine/render/Display.h"
#include "engine/render/sdl/SdlInput.h"
#include "engine/render/sdl/SdlRenderDevice.h"

#include <SDL.h>
#include <filesystem>
#include <memory>

namespace engine {

// A window, or an offscreen output, drawn by an SDL renderer. Offscreen it tries OpenGL through SDL's
// offscreen video driver first (unless video is already running on another driver) and falls back to the
// software renderer on a surface in memory, which needs no video driver at all.
class SdlDisplay : public Display {
public:
    // A one-line std::runtime_error when it cannot open.
    static std::unique_ptr<SdlDisplay> open(const DisplayOptions& options);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    RenderDevice& device() override { return *renderDevice; }
    InputSource& input() override { return pointerInput; }
    DisplayEvents pollEvents() override;
    void setFullscreen(bool fullscreen) override;
    bool fullscreen() const override;
    std::optional<ScreenRect> windowPlace() const override;
    bool minimised() const override { return hidden; }
    void waitForEvents(double seconds) override;
    std::string rendererName() const override;
    double refreshRate() const override;
    bool vsyncAsked() const override;
    void firstFrameShown() override;

private:
    SdlDisplay() = default;
    void openWindow(const DisplayOptions& options);
    // Puts the window where `fitWindow` says, with the frame the window manager reports now.
    void placeWindow();
    bool openOffscreenOpenGl(const DisplayOptions& options);
    void openSoftwareSurface(const DisplayOptions& options);
    void closeVideo();
    SdlInput::Geometry geometry() const;
    void handleWindowEvent(const SDL_WindowEvent& event, DisplayEvents& events);

    bool eventsStarted = false;
    bool videoStarted = false;
    bool controllersStarted = false;
    bool windowed = false;
    bool hidden = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Set once the first frame is on the screen, with the controllers started; empty when there is none.
    std::filesystem::path iconFile;
    bool shown = false;
    // Whether the window was placed on the screens (never a page's canvas).
    bool placed = false;
    // What the window was placed for: a frame reported only once it is on the screen places it again.
    std::optional<ScreenRect> rememberedPlace;
    WindowSize wantedSize;
    WindowBorders placedWith;
    ScreenRect placedAt;
    std::unique_ptr<SdlRenderDevice> renderDevice;
    SdlInput pointerInput;
};

} // namespace engine
