#include "platform/DesktopPlatform.h"

#include "engine/Log.h"
#include "platform/CurlHttpClient.h"
#include "platform/DesktopDevice.h"

namespace platform {

namespace {
// How long a shown test ad stays up in a run without a player.
constexpr double headlessAdSeconds = 5;
} // namespace

DesktopPlatform::DesktopPlatform(DesktopAdOptions options) {
    PlatformParts parts;
    parts.device = std::make_unique<DesktopDevice>();
    parts.review = std::make_unique<DesktopReviewFlow>();
    parts.update = std::make_unique<DesktopUpdateFlow>();
    parts.http = std::make_unique<CurlHttpClient>();
    auto simulated = std::make_unique<DesktopAdNetwork>(*parts.device, options);
    network = simulated.get();
    parts.ads = std::move(simulated);
    platform = std::make_unique<Platform>(std::move(parts));
}

std::unique_ptr<DesktopAdOverlay> DesktopPlatform::showAds(engine::Runtime& runtime,
                                                           engine::RenderDevice& device,
                                                           const std::filesystem::path& assets) {
    return std::make_unique<DesktopAdOverlay>(*network, runtime, device, assets);
}

DesktopAdOptions DesktopPlatform::adOptions(const nlohmann::json* settingsAsset, bool headless) {
    DesktopAdOptions options;
    if (headless)
        options.selfCloseSeconds = headlessAdSeconds;
    if (!settingsAsset || !settingsAsset->is_object() || !settingsAsset->contains("desktopAdFillRate"))
        return options;
    const nlohmann::json& rate = (*settingsAsset)["desktopAdFillRate"];
    if (rate.is_number() && rate.get<double>() >= 0 && rate.get<double>() <= 1)
        options.otherUnitsFillRate = rate.get<double>();
    else
        engine::log("Setting/GameSetting: desktopAdFillRate: expected a number from 0 to 1, found " +
                    rate.dump());
    return options;
}

} // namespace platform
