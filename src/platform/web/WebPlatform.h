#pragma once

#include "platform/DesktopAdNetwork.h"
#include "platform/DesktopAdOverlay.h"
#include "platform/Platform.h"

#include <memory>

namespace platform {

// A browser's services for one page of the game: the page as the device, fetch for HTTP, the desktop's
// store stand-ins and its ad network (no fill unless simulated), whose ads showAds() puts on screen.
class WebPlatform {
public:
    explicit WebPlatform(DesktopAdOptions ads);

    Platform& services() { return *platform; }
    DesktopAdNetwork& ads() { return *network; }

    // The overlay that shows the page's ads over the runtime's frames; make it after the runtime's drawers.
    std::unique_ptr<DesktopAdOverlay> showAds(engine::Runtime& runtime, engine::RenderDevice& device,
                                              const std::filesystem::path& assets);

private:
    DesktopAdNetwork* network = nullptr;
    std::unique_ptr<Platform> platform;
};

} // namespace platform
