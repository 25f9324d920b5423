/*
 * Brings up the ad network, obtains the configuration and then requests and shows ads from it.
 * awake starts the network, whose callback runs Init; Init settles the status and starts LoadData,
 * which fills dataHolder, sets isDataLoad and requests the three formats. Operations called
 * earlier wait in ActionAfterDataLoad and are then called again from the top. Callbacks from the
 * network reach the service through the shared `self` cell, which the destructor empties.
 */
#include "game/services/AdManager.h"

#include "engine/Log.h"
#include "game/services/GameSetting.h"
#include "game/services/Toast.h"
#include "platform/Platform.h"
#include "platform/TestAdUnits.h"

namespace Kestrel {

using DebugT::Toast;

AdManager::AdManager() : self(std::make_shared<AdManager*>(this)) {}

AdManager::~AdManager() { *self = nullptr; }

// The callback holds the cell weakly and so does not keep it alive. Both checks matter: lock fails
// once the cell is gone, and the pointer inside is null if something else still holds the cell
// after the destructor has run.
template <class... Args> std::function<void(Args...)> AdManager::handler(void (AdManager::*member)(Args...)) {
    return [target = std::weak_ptr<AdManager*>(self), member](Args... args) {
        if (const auto service = target.lock(); service && *service)
            ((*service)->*member)(args...);
    };
}

void AdManager::awake() {
    network = &platform::Platform::current().ads();
    // Initialization may finish after this service is gone, so its callback goes through the same
    // cell as the ad events.
    network->initialize([target = std::weak_ptr<AdManager*>(self)] {
        const auto service = target.lock();
        if (!service || !*service)
            return;
        Toast::ShowToast("Init Done!!");
        (*service)->Init();
    });
}

void AdManager::update() { network->deliverEvents(); }

void AdManager::onDestroy() {
    for (const auto& ad : {bannerView, interstitialView, rewardedVideoAd})
        if (ad)
            ad->destroy();
}

void AdManager::Init() {
    gameSetting = GameSetting::Instance();
    if (!gameSetting) {
        engine::log("GameSetting Not Found!!");
        return;
    }
    // Testing wins over a missing address, so test ads work with an empty DataURL. With neither
    // case the status stays Load and the record is fetched.
    if (gameSetting->isTesting)
        adStatus = AdStatus::Testing;
    else if (gameSetting->DataURL.empty())
        adStatus = AdStatus::NoUrl;
    startRoutine(LoadData());
}

engine::Routine AdManager::LoadData() {
    if (adStatus == AdStatus::NoUrl) {
        Toast::ShowToast("No URL Found!!");
        OnInitAds.raise();
        co_return;
    }
    if (adStatus == AdStatus::Testing) {
        Toast::ShowToast("Load Testing Data......");
        DataHolder record;
        record.About_Us = "About Us : You are in Testing Mode";
        record.Admob_App_Id = platform::testAppId;
        record.Contact_Us = "Contact Us : You are in Testing Mode";
        record.gB = gameSetting->DummyAdmobBanner;
        record.gI = gameSetting->DummyAdmobInterstitial;
        record.gR = gameSetting->DummyAdmobVideo;
        record.sC = gameSetting->InterstitialCounter;
        dataHolder = record;
    } else {
        Toast::ShowToast("Load Data......");
        // The pending reply is a member because the wait below polls it through `this` on later
        // frames; it is reset once the result has been taken.
        fetch = platform::Platform::current().http().get(gameSetting->DataURL);
        auto replied = engine::waitUntil([this] { return fetch.done(); });
        co_await replied;
        const platform::HttpReply reply = fetch.result();
        fetch = {};
        // Starts as the transport error and is handed to read along with the body. A record that
        // comes with a message is still used, and the message is merely shown.
        std::string why = reply.error;
        std::optional<DataHolder> record;
        if (reply.ok)
            record = DataHolder::read(reply.body, why);
        if (!record) {
            // Without a record there are no ad units: carry on as if no address were configured.
            Toast::ShowToast(why);
            // isDataLoad stays false on this path, so actions parked in ActionAfterDataLoad do not
            // run.
            adStatus = AdStatus::NoUrl;
            OnInitAds.raise();
            co_return;
        }
        if (!why.empty())
            Toast::ShowToast(why);
        json = reply.body;
        dataHolder = std::move(record);
    }
    auto drawn = engine::endOfFrame();
    co_await drawn;
    // Must be set before LoadAllData, which would otherwise park itself and wait. OnInitAds comes
    // last, so its listeners find the first requests already made.
    isDataLoad = true;
    LoadAllData();
    OnInitAds.raise();
}

// Polls isDataLoad, then runs the action once. The callers pass a call to themselves, so the
// status is tested afresh when the wait ends.
engine::Routine AdManager::ActionAfterDataLoad(std::function<void()> callBack) {
    auto loaded = engine::waitUntil([this] { return isDataLoad; });
    co_await loaded;
    if (callBack)
        callBack();
}

void AdManager::LoadAllData() {
    if (adStatus == AdStatus::NoUrl)
        return;
    if (!isDataLoad) {
        startRoutine(ActionAfterDataLoad([this] { LoadAllData(); }));
        return;
    }
    RequestBanner();
    RequestInterstitial(false);
    RequestRewardedVideo(false);
}

// Reads dataHolder without a check, so it may run only once the record is in; both callers test
// isDataLoad first.
void AdManager::RequestBanner() {
    if (adStatus == AdStatus::NoUrl)
        return;
    Toast::ShowToast("Banner RRR");
    bannerView =
        network->createBanner(dataHolder->gB, platform::standardBanner, platform::AdPosition::Bottom);
    bannerView->load();
}

void AdManager::RequestInterstitial(bool show) {
    if (adStatus == AdStatus::NoUrl)
        return;
    IsDirectShowInterstitial = show;
    Toast::ShowToast("Interstitial RRR");
    interstitialView = network->createInterstitial(dataHolder->gI);
    // The handlers are wired before load, so no event of this request can come ahead of them.
    interstitialView->events.closed = handler(&AdManager::HandleOnAdClosed);
    interstitialView->events.loaded = handler(&AdManager::InterstitialView_OnAdLoaded);
    interstitialView->events.failedToLoad = handler(&AdManager::HandleOnAdFailedToLoad);
    interstitialView->load();
}

void AdManager::RequestRewardedVideo(bool show) {
    OnRequestVideoAd.raise();
    if (adStatus == AdStatus::NoUrl)
        return;
    Toast::ShowToast("Reward RRR");
    IsDirectShowRewardZVideo = show;
    rewardedVideoAd = network->createRewarded(dataHolder->gR);
    rewardedVideoAd->events.loaded = handler(&AdManager::HandleRewardBasedVideoLoaded);
    rewardedVideoAd->events.rewarded = handler(&AdManager::HandleRewardBasedVideoRewarded);
    rewardedVideoAd->events.closed = handler(&AdManager::HandleRewardBasedVideoClosed);
    rewardedVideoAd->events.failedToLoad = handler(&AdManager::RewardedVideoAd_OnAdFailedToLoad);
    rewardedVideoAd->load();
}

void AdManager::InterstitialView_OnAdLoaded(platform::Ad&) {
    // The flag belongs to the latest request: ShowInterstitial with nothing loaded sets it and the
    // ad appears on arrival, while the request made after closing clears it and the next ad waits
    // to be asked for.
    if (IsDirectShowInterstitial)
        interstitialView->show();
}

void AdManager::HandleOnAdClosed(platform::Ad&) { RequestInterstitial(false); }

void AdManager::HandleOnAdFailedToLoad(platform::Ad&, const platform::AdError& args) {
    engine::log("ADS " + args.message);
}

void AdManager::HandleRewardBasedVideoLoaded(platform::Ad&) {
    OnRewardedAdLoad.raise();
    if (IsDirectShowRewardZVideo)
        rewardedVideoAd->show();
}

void AdManager::HandleRewardBasedVideoClosed(platform::Ad&) { RequestRewardedVideo(false); }

void AdManager::HandleRewardBasedVideoRewarded(platform::Ad&, const platform::Reward&) {
    // The next ad is requested before the reward action runs, so an action that asks for another
    // video finds that request already under way.
    RequestRewardedVideo(false);
    if (OnVideoAdRewarded)
        OnVideoAdRewarded();
}

void AdManager::RewardedVideoAd_OnAdFailedToLoad(platform::Ad&, const platform::AdError& e) {
    engine::log("fail: " + e.text());
}

void AdManager::ShowInterstitial() {
    if (adStatus == AdStatus::NoUrl)
        return;
    if (!isDataLoad) {
        startRoutine(ActionAfterDataLoad([this] { ShowInterstitial(); }));
        return;
    }
    if (interstitialView && interstitialView->isLoaded())
        interstitialView->show();
    else
        RequestInterstitial(true);
}

void AdManager::ShowRewardedVideo() {
    if (adStatus == AdStatus::NoUrl)
        return;
    if (!isDataLoad) {
        startRoutine(ActionAfterDataLoad([this] { ShowRewardedVideo(); }));
        return;
    }
    if (rewardedVideoAd && rewardedVideoAd->isLoaded())
        rewardedVideoAd->show();
    else
        RequestRewardedVideo(true);
}

void AdManager::ShowRewardedVideo(std::function<void()> callBack) {
    if (adStatus == AdStatus::NoUrl)
        return;
    // Before the configuration there is no rewarded unit to ask for: keep the action and wait, as the
    // parameterless form does.
    if (!isDataLoad) {
        // The wait keeps its own copy of the action. OnVideoAdRewarded is set only on the second
        // pass, so until then an earlier action stays in force.
        startRoutine(ActionAfterDataLoad([this, callBack] { ShowRewardedVideo(callBack); }));
        return;
    }
    OnVideoAdRewarded = std::move(callBack);
    if (rewardedVideoAd && rewardedVideoAd->isLoaded()) {
        rewardedVideoAd->show();
        RequestRewardedVideo(false);
    } else {
        RequestRewardedVideo(true);
    }
}

void AdManager::ShowBanner() {
    if (adStatus == AdStatus::NoUrl)
        return;
    if (!isDataLoad) {
        startRoutine(ActionAfterDataLoad([this] { ShowBanner(); }));
        return;
    }
    if (!bannerView)
        RequestBanner();
    if (!bannerView)
        return;
    bannerView->show();
}

void AdManager::HideBanner() {
    if (adStatus != AdStatus::NoUrl && bannerView)
        bannerView->destroy();
}

void AdManager::CheckForShowInterstitial() {
    if (!dataHolder || dataHolder->sC < 1)
        return;
    ++InterstitialCounter;
    // With sC at 3, the first two calls only count, and the third resets the counter and asks for
    // an ad. The count restarts even if that ad has yet to load.
    if (InterstitialCounter >= dataHolder->sC) {
        InterstitialCounter = 0;
        ShowInterstitial();
    }
}

} // namespace Kestrel
