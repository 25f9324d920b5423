#include "platform/web/WebPlatform.h"

#include "platform/web/BrowserSocket.h"
#include "platform/web/FetchHttpClient.h"
#include "platform/web/WebDevice.h"

namespace platform {

WebPlatform::WebPlatform(DesktopAdOptions options) {
    PlatformParts parts;
    parts.device = std::make_unique<WebDevice>();
    parts.review = std::make_unique<DesktopReviewFlow>();
    parts.update = std::make_unique<DesktopUpdateFlow>();
    parts.http = std::make_unique<FetchHttpClient>();
    parts.sockets = std::make_unique<BrowserSocketConnector>();
    // The network takes a reference to the device, so this must come before the parts are moved
    // away.
    auto simulated = std::make_unique<DesktopAdNetwork>(*parts.device, options);
    network = simulated.get();
    parts.ads = std::move(simulated);
    platform = std::make_unique<Platform>(std::move(parts));
}

std::unique_ptr<DesktopAdOverlay> WebPlatform::showAds(engine::Runtime& runtime, engine::RenderDevice& device,
                                                       const std::filesystem::path& assets) {
    return std::make_unique<DesktopAdOverlay>(*network, runtime, device, assets);
}

} // namespace platform
