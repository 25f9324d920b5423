#pragma once

#include "platform/DesktopAdNetwork.h"
#include "platform/DesktopAdOverlay.h"
#include "platform/Platform.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace platform {

// The desktop's services for one run of the app: the system's device, no store, libcurl for HTTP and
// the simulated ad network, whose ads showAds() puts on screen.
class DesktopPlatform {
public:
    explicit DesktopPlatform(DesktopAdOptions ads);

    Platform& services() { return *platform; }
    DesktopAdNetwork& ads() { return *network; }

    // The overlay that shows this run's ads over the runtime's frames; make it after the runtime's drawers.
    std::unique_ptr<DesktopAdOverlay> showAds(engine::Runtime& runtime, engine::RenderDevice& device,
                                              const std::filesystem::path& assets);

    // The options for a run: a headless one closes its ads itself; the settings asset may give the fill
    // rate of units other than the test units as "desktopAdFillRate" (0 to 1).
    static DesktopAdOptions adOptions(const nlohmann::json* settingsAsset, bool headless);

private:
    DesktopAdNetwork* network = nullptr;
    std::unique_ptr<Platform> platform;
};

} // namespace platform
