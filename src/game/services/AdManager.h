#pragma once

#include "game/services/DataHolder.h"
#include "game/services/Event.h"
#include "game/services/Singleton.h"
#include "platform/HttpClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GameSetting;

namespace platform {
class Ad;
class AdNetwork;
struct AdError;
struct Reward;
} // namespace platform

namespace Kestrel {

enum class AdStatus : std::int32_t {
    // The remote configuration is fetched from GameSetting::DataURL.
    Load = 0,
    // No address is configured (or the configuration could not be had): every ad operation does nothing.
    NoUrl = 1,
    // A local record with the network's test units; nothing is fetched.
    Testing = 2,
};

// The one ad service of the app, made on the first AdManager::Instance() of a run and kept across scene
// loads. It starts the ad network, reads its configuration (the remote document, a testing record or
// none), then serves a banner at the bottom of the screen, full-screen ads and rewarded ads.
//
// Every operation returns at once. One asked for before the configuration is in waits for it and then runs;
// while the status is NoUrl, every operation does nothing. The network's events arrive in this component's
// update, once per frame.
class AdManager : public Singleton<AdManager> {
public:
    static constexpr std::string_view typeId = "AdManager";
    static constexpr MonoSingletonAttribute monoSingleton{.IsAutoCreate = true, .IsDontDestroy = true};
    std::string_view typeName() const override { return typeId; }

    using RewardedAdLoad = std::function<void()>;
    using RequestVideoAd = std::function<void()>;
    using InitAds = std::function<void()>;

    AdManager();
    ~AdManager() override;

    void awake() override;
    void update() override;
    void onDestroy() override;

    void ShowBanner();
    // Destroys the banner; a later ShowBanner asks that same destroyed banner to show, so none returns.
    void HideBanner();
    // Shows the loaded full-screen ad, or requests one that shows as soon as it loads.
    void ShowInterstitial();
    // Shows a full-screen ad on every sC-th call (sC from the configuration; off when below 1 or before the
    // configuration is in).
    void CheckForShowInterstitial();
    // Shows the loaded rewarded ad, or requests one that shows as soon as it loads.
    void ShowRewardedVideo();
    // The same, and `callBack` runs on this and every later reward until another action replaces it.
    void ShowRewardedVideo(std::function<void()> callBack);
    // Requests all three formats once the configuration is in.
    void LoadAllData();

    // The network's events, wired to the ads this service makes. Each acts on the ad the service holds
    // now, which may be a newer one than the sender.
    void HandleOnAdFailedToLoad(platform::Ad& sender, const platform::AdError& args);
    void HandleOnAdClosed(platform::Ad& sender);
    void HandleRewardBasedVideoLoaded(platform::Ad& sender);
    void HandleRewardBasedVideoClosed(platform::Ad& sender);
    void HandleRewardBasedVideoRewarded(platform::Ad& sender, const platform::Reward& args);

    // Full-screen ads shown by CheckForShowInterstitial are counted here.
    std::int32_t InterstitialCounter = 0;
    std::shared_ptr<platform::Ad> bannerView;
    std::shared_ptr<platform::Ad> interstitialView;
    // The current full-screen and rewarded requests show as soon as they load.
    bool IsDirectShowInterstitial = false;
    bool IsDirectShowRewardZVideo = false;
    std::shared_ptr<platform::Ad> rewardedVideoAd;
    // The configuration record; empty until it is in (and for good in NoUrl).
    std::optional<DataHolder> dataHolder;
    Event<RewardedAdLoad> OnRewardedAdLoad;
    // Raised at the start of every rewarded-ad request.
    Event<RequestVideoAd> OnRequestVideoAd;
    // Runs on every reward; set by ShowRewardedVideo(callBack) and never cleared.
    std::function<void()> OnVideoAdRewarded;
    // Raised once, when the configuration load has ended, whichever way it ended.
    Event<InitAds> OnInitAds;
    GameSetting* gameSetting = nullptr;

    AdStatus status() const { return adStatus; }
    bool dataLoaded() const { return isDataLoad; }

private:
    void Init();
    engine::Routine LoadData();
    engine::Routine ActionAfterDataLoad(std::function<void()> callBack);
    void RequestBanner();
    void RequestInterstitial(bool show);
    void RequestRewardedVideo(bool show);
    void InterstitialView_OnAdLoaded(platform::Ad& sender);
    void RewardedVideoAd_OnAdFailedToLoad(platform::Ad& sender, const platform::AdError& e);

    // Wraps a handler so that an event of an ad that outlives this service reaches nothing.
    template <class... Args> std::function<void(Args...)> handler(void (AdManager::*member)(Args...));

    AdStatus adStatus = AdStatus::Load;
    std::string json;
    bool isDataLoad = false;
    platform::AdNetwork* network = nullptr;
    platform::Pending<platform::HttpReply> fetch;
    std::shared_ptr<AdManager*> self;
};

} // namespace Kestrel
