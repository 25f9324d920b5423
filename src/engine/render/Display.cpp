/*
 * Chooses the display from the mode: a silent one built here for DisplayMode::None, SDL's for the
 * others. The silent one still hands out a device and an input source, so a frame loop needs no
 * special case for it.
 */
#include "engine/render/Display.h"

#include "engine/render/NullRenderDevice.h"
#include "engine/render/sdl/SdlDisplay.h"

namespace engine {

namespace {

class NoInput : public InputSource {
public:
    // Overwrites the whole state with defaults, so nothing from an earlier poll or another source
    // stays in it.
    void poll(InputState& state) override { state = {}; }
};

class NullDisplay : public Display {
public:
    explicit NullDisplay(const DisplayOptions& options)
        : nothing(Vec2{static_cast<float>(options.width), static_cast<float>(options.height)}) {}
    RenderDevice& device() override { return nothing; }
    InputSource& input() override { return noInput; }
    DisplayEvents pollEvents() override { return {}; }
    void setFullscreen(bool) override {}
    bool fullscreen() const override { return false; }
    void waitForEvents(double) override {}
    std::string rendererName() const override { return "none"; }

private:
    NullRenderDevice nothing;
    NoInput noInput;
};

} // namespace

std::unique_ptr<Display> Display::open(const DisplayOptions& options) {
    if (options.mode == DisplayMode::None)
        return std::make_unique<NullDisplay>(options);
    return SdlDisplay::open(options);
}

} // namespace engine
