#pragma once

#include "engine/Math.h"
#include "game/services/AssetSingleton.h"
#include "platform/TestAdUnits.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// The settings asset, assets/Setting/GameSetting.json: the ad service's testing and debug switches, the
// address of the remote configuration, the ad network's test units and the boot bar's colour. Only the
// saved fields (isTesting, isDebuging, DataURL, onlineServer, LoadFillColor) come from the file; the others
// always hold the values below.
class GameSetting : public AssetSingleton<GameSetting> {
public:
    static constexpr std::string_view assetType = "GameSetting";
    static constexpr AssetSingletonAttribute assetSingleton{.Folder = "Setting"};
    GameSetting() = default;

    // No remote document is fetched; the test units below are used.
    bool isTesting = false;
    // Debug toasts are shown.
    bool isDebuging = false;
    // The ad network's published test units.
    std::string DummyAdmobBanner{platform::testBannerUnit};
    std::string DummyAdmobInterstitial{platform::testInterstitialUnit};
    std::string DummyAdmobVideo{platform::testRewardedUnit};
    // The full-screen cadence of the testing record; nothing sets it.
    int InterstitialCounter = 0;
    std::string Policy_URL = "https://longdraw.example/privacy";
    // Where the remote configuration lies; empty means no address is configured.
    std::string DataURL = "https://config.longdraw.example/apps/com_ridgeway_duelplay_longdraw.json";
    // The game server the menu's Online card plays on, on the desktop (the browser plays on its page's own).
    std::string onlineServer = "ws://127.0.0.1:8765/play";
    // The boot screen's progress bar.
    engine::Color LoadFillColor{0, 0, 0, 0};

    // Takes the saved fields from the document; a field of the wrong type keeps its value, with a line on
    // standard error naming `source` and the field.
    void read(const nlohmann::json& document, std::string_view source);
};
