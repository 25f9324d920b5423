#include "engine/render/sdl/SdlDisplay.h"

#include "engine/render/sdl/GlDriverPreload.h"

#include <SDL_image.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

namespace {

// Call it straight after the SDL call that failed, since another SDL call could replace the error
// text.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

// The smallest window the game can still be played in.
constexpr WindowSize smallestWindow{320, 180};

std::vector<ScreenRect> usableAreas() {
    std::vector<ScreenRect> areas;
    for (int index = 0; index < SDL_GetNumVideoDisplays(); ++index) {
        SDL_Rect area{};
        if (SDL_GetDisplayUsableBounds(index, &area) == 0)
            areas.push_back({area.x, area.y, area.w, area.h});
    }
    return areas;
}

WindowBorders bordersOf(SDL_Window* window) {
    WindowBorders borders;
    if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0)
        return {};
    return borders;
}

} // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::open(const DisplayOptions& options) {
    // Owned from the start, so when a later step throws, the destructor releases whatever was
    // opened by then.
    std::unique_ptr<SdlDisplay> display{new SdlDisplay};
    // Offscreen, OpenGL is tried first unless software is asked for; a false result leaves nothing
    // open, and the memory surface takes over.
    if (options.mode == DisplayMode::Window)
        display->openWindow(options);
    else if (options.softwareRenderer || !display->openOffscreenOpenGl(options))
        display->openSoftwareSurface(options);
    display->renderDevice = std::make_unique<SdlRenderDevice>(display->renderer);
    display->renderDevice->setDrawChangesOnly(options.drawChangesOnly);
    display->pointerInput.setGeometry(display->geometry());
    return display;
}

// Takes things down in reverse order of use: controllers before their subsystem, the device before
// the renderer it draws with, and the renderer before its surface or window.
SdlDisplay::~SdlDisplay() {
    pointerInput.closeControllers();
    if (controllersStarted)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    renderDevice.reset();
    if (renderer)
        SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    closeVideo();
}

void SdlDisplay::closeVideo() {
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    if (videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted = false;
    if (eventsStarted)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    eventsStarted = false;
}

void SdlDisplay::openWindow(const DisplayOptions& options) {
    const auto set = [](const char* name) { return SDL_getenv(name) && *SDL_getenv(name); };
    // Asked first, so the video drivers SDL would try do not print their own complaints.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER"))
        throw std::runtime_error(
            "no display to show a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    // The first subsystem SDL starts opens its session-bus library and looks up its functions, and a
    // dlopen or dlsym waits for one on another thread to finish: done before the driver's load starts, the
    // rest of the video start runs beside that load instead of after it.
    eventsStarted = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    // Unless asked for software, the window's renderer will want OpenGL: its driver loads meanwhile.
    std::optional<GlDriverPreload> glDriver;
    if (!options.softwareRenderer)
        glDriver.emplace();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        fail("cannot open a window");
    videoStarted = true;
    // Without a display SDL falls back to drivers that show nothing: a window there would be a game that
    // runs unseen.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy")
        throw std::runtime_error("no display to show a window on (SDL found only its \"" + driver +
                                 "\" video driver)");
    windowed = true;
    // An OpenGL window loads the driver: the preload finishes first, so the two loads never overlap.
    if (glDriver)
        glDriver->wait();
    // Made for OpenGL from the start: asked for a GL renderer, SDL would otherwise destroy the window and
    // make it again.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.softwareRenderer ? 0 : SDL_WINDOW_OPENGL) |
                         (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
    if (!window)
        fail("cannot open a window");
    SDL_SetWindowMinimumSize(window, smallestWindow.width, smallestWindow.height);
    // A page's canvas is sized by the page, and has no place to keep.
    placed = driver != "emscripten";
    rememberedPlace = options.place;
    wantedSize = {options.width, options.height};
    if (placed) {
        // The window manager may tell the frame only once the window is mapped.
        SDL_PumpEvents();
        placeWindow();
    }
    iconFile = options.icon;
    if (!options.softwareRenderer)
        renderer = SDL_CreateRenderer(
            window, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
        fail("cannot draw in the window");
}

bool SdlDisplay::openOffscreenOpenGl(const DisplayOptions& options) {
    // Video already running on a real driver would put a window on the screen.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0)
        return false;
    // Override priority beats an SDL_VIDEODRIVER set in the environment. The hint is reset right
    // after the start, so that a window opened later gets its driver chosen in the usual way.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Each step runs only if the one before succeeded, so a null `renderer` at the end stands for
    // a failure at any of them.
    if (videoStarted)
        window = SDL_CreateWindow("", 0, 0, options.width, options.height, SDL_WINDOW_HIDDEN);
    if (window)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer)
        closeVideo();
    return renderer != nullptr;
}

void SdlDisplay::openSoftwareSurface(const DisplayOptions& options) {
    // RGBA32 means the bytes lie in the order R, G, B, A whatever the machine's endianness. The
    // renderer draws into this surface, which must therefore outlive it.
    surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        fail("cannot draw offscreen at " + std::to_string(options.width) + "x" +
             std::to_string(options.height));
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer)
        fail("cannot draw offscreen");
}

void SdlDisplay::placeWindow() {
    placedWith = bordersOf(window);
    placedAt = fitWindow(rememberedPlace, wantedSize, smallestWindow, placedWith, usableAreas());
    SDL_SetWindowSize(window, placedAt.width, placedAt.height);
    SDL_SetWindowPosition(window, placedAt.x, placedAt.y);
}

void SdlDisplay::firstFrameShown() {
    if (!windowed || shown)
        return;
    shown = true;
    // A frame that came late moves a window the player has not moved yet.
    if (placed && !fullscreen() && bordersOf(window) != placedWith && windowPlace() == placedAt)
        placeWindow();
    // Controllers plugged in already are announced as added at the next poll. Without the subsystem the
    // game still plays by mouse and keys; controllers then report nothing.
    controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!iconFile.empty())
        if (SDL_Surface* icon = IMG_Load(iconFile.c_str())) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
}

// Pairs the window's size in points with the output's size in pixels, which differ on high-density
// screens: a 1280x720 window may have a 2560x1440 output. Without a window the two are equal.
// Needs `renderDevice` to exist.
SdlInput::Geometry SdlDisplay::geometry() const {
    const PixelRect output = renderDevice->output();
    Vec2 points{output.width, output.height};
    if (window) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        points = {width, height};
    }
    return {points, {output.width, output.height}, renderDevice->gameView()};
}

// Empties SDL's queue on each call. When several focus events arrive together, the last one
// decides `focusChanged`, whose value is the new state: true for gained, false for lost.
DisplayEvents SdlDisplay::pollEvents() {
    DisplayEvents events;
    if (!windowed)
        return events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            events.quitRequested = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            events.focusChanged = false;
            pointerInput.cancel();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            events.focusChanged = true;
            renderDevice->invalidate();
            break;
        // The contents of render targets are lost after a reset, so the next frame cannot build on
        // what was drawn before.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            renderDevice->invalidate();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window, events);
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym key = event.key.keysym;
            // Drops the repeats of a held key, so holding F11 toggles fullscreen once. This also
            // keeps repeats from the input.
            if (event.key.repeat)
                break;
            // Shortcut presses are not passed on to the input, though their releases still reach
            // it through the default case. Either Alt key counts.
            if (key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT)))
                events.toggleFullscreen = true;
            else if (key.sym == SDLK_F12)
                events.screenshotRequested = true;
            else
                pointerInput.handle(event);
            break;
        }
        default:
            pointerInput.handle(event);
            break;
        }
    }
    return events;
}

void SdlDisplay::handleWindowEvent(const SDL_WindowEvent& event, DisplayEvents& events) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        events.focusChanged = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        events.focusChanged = false;
        pointerInput.cancel();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        hidden = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // Maximising counts as being shown again, in case the window was hidden before.
        hidden = false;
        renderDevice->invalidate();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // The window's pixels must be drawn again: a frame equal to the last is still presented.
        renderDevice->invalidate();
        break;
    // SDL sends this for changes made by the program as well, such as setFullscreen(), not only
    // for those made by the user. The geometry has to follow, or pointer positions would be mapped
    // with the old size.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        renderDevice->invalidate();
        events.resized = true;
        pointerInput.setGeometry(geometry());
        break;
    default:
        break;
    }
}

// The time is cut to whole milliseconds: 0.0165 seconds waits up to 16, and less than 0.001 does
// not wait. Offscreen it returns at once.
void SdlDisplay::waitForEvents(double seconds) {
    // Waits without taking the event, so the next pollEvents() handles it.
    if (windowed)
        SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000));
}

// Uses the desktop's own resolution rather than switching the display mode. The new size is
// handled when pollEvents() meets the size event.
void SdlDisplay::setFullscreen(bool on) {
    if (windowed)
        SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlDisplay::fullscreen() const {
    // The desktop fullscreen flag contains the plain fullscreen bit, so this test covers both
    // kinds.
    return windowed && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

std::optional<ScreenRect> SdlDisplay::windowPlace() const {
    if (!windowed || !placed || hidden || fullscreen())
        return std::nullopt;
    ScreenRect place;
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.width, &place.height);
    return place;
}

std::string SdlDisplay::rendererName() const {
    // Zeroed first, so a failed query leaves the name null and gives "unknown".
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return info.name ? info.name : "unknown";
}

// Zero means the rate is not known: there is no visible window, the query failed, or SDL itself
// reports none.
double SdlDisplay::refreshRate() const {
    SDL_DisplayMode mode{};
    if (!windowed || SDL_GetWindowDisplayMode(window, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

// Asks the renderer instead of the options, since openWindow() may have fallen back to one created
// without the vsync flag.
bool SdlDisplay::vsyncAsked() const {
    SDL_RendererInfo info{};
    return windowed && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

} // namespace engine
