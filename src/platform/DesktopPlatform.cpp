/*
 * Builds the desktop's services and moves them into one Platform, which owns them from then on. A
 * plain pointer to the ad network stays behind, so the overlay can be given its desktop type
 * rather than the general one.
 */
#include "platform/DesktopPlatform.h"

#include "platform/BeastSocket.h"
#include "platform/CurlHttpClient.h"
#include "platform/DesktopDevice.h"

namespace platform {

DesktopPlatform::DesktopPlatform(DesktopAdOptions options) {
    PlatformParts parts;
    parts.device = std::make_unique<DesktopDevice>();
    parts.review = std::make_unique<DesktopReviewFlow>();
    parts.update = std::make_unique<DesktopUpdateFlow>();
    parts.http = std::make_unique<CurlHttpClient>();
    parts.sockets = std::make_unique<BeastSocketConnector>();
    // The network takes a reference to the device, so the device has to exist first. Moving the
    // parts later moves only the owning pointers, so the objects keep their addresses.
    auto simulated = std::make_unique<DesktopAdNetwork>(*parts.device, options);
    // Taken before the move below, which leaves `simulated` empty.
    network = simulated.get();
    parts.ads = std::move(simulated);
    platform = std::make_unique<Platform>(std::move(parts));
}

std::unique_ptr<DesktopAdOverlay> DesktopPlatform::showAds(engine::Runtime& runtime,
                                                           engine::RenderDevice& device,
                                                           const std::filesystem::path& assets) {
    return std::make_unique<DesktopAdOverlay>(*network, runtime, device, assets);
}

DesktopAdOptions DesktopPlatform::adOptions(const nlohmann::json* settingsAsset, bool headless,
                                            std::optional<bool> simulatedAsked) {
    return adOptionsFromSettings(settingsAsset, headless, simulatedAsked);
}

} // namespace platform
