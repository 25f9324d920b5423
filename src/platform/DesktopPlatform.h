#pragma once

#include "platform/DesktopAdNetwork.h"
#include "platform/DesktopAdOverlay.h"
#include "platform/Platform.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace platform {

// The desktop's services for one run of the app: the system's device, no store, libcurl for HTTP, Beast for
// the game server's WebSockets and the desktop's ad network (no fill unless simulated), whose ads showAds()
// puts on screen.
class DesktopPlatform {
public:
    explicit DesktopPlatform(DesktopAdOptions ads);

    Platform& services() { return *platform; }
    DesktopAdNetwork& ads() { return *network; }

    // The overlay that shows this run's ads over the runtime's frames; make it after the runtime's drawers.
    std::unique_ptr<DesktopAdOverlay> showAds(engine::Runtime& runtime, engine::RenderDevice& device,
                                              const std::filesystem::path& assets);

    // The options for a run (adOptionsFromSettings).
    static DesktopAdOptions adOptions(const nlohmann::json* settingsAsset, bool headless,
                                      std::optional<bool> simulatedAsked);

private:
    DesktopAdNetwork* network = nullptr;
    std::unique_ptr<Platform> platform;
};

} // namespace platform
