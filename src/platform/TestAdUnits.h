#pragma once

#include <string_view>

namespace platform {

// The ad network's published test units and test app: they always fill, with ads marked as tests.
inline constexpr std::string_view testBannerUnit = "ca-app-pub-3940256099942544/6300978111";
inline constexpr std::string_view testInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
inline constexpr std::string_view testRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
inline constexpr std::string_view testAppId = "ca-app-pub-3940256099942544~3347511713";

inline bool isTestUnit(std::string_view unit) {
    return unit == testBannerUnit || unit == testInterstitialUnit || unit == testRewardedUnit;
}

} // namespace platform
