/*
 * Drives the ad service on a scripted network and checks when banner, full-screen and rewarded ads
 * are requested, shown, replaced and destroyed. All but the last test start from a fixture whose
 * constructor has already let the first ads load, so a show can succeed at once. A test then
 * closes or rewards the covering ad and runs frames so the service can react. The last test uses
 * the bare fixture, because it needs a moment at which the configuration is still on its way.
 */
#include "AdServiceFixture.h"

#include <gmock/gmock.h>

using platform::AdFormat;

namespace {

// A service whose configuration and first ads are in: every request fills on the next frame.
class AdPlacementTest : public AdServiceTest {
protected:
    AdPlacementTest() {
        startWith(false, documentAddress, {documentReply(fullDocument())});
        service();
        // The scripted events arrive frame by frame, so these frames let the configuration and the
        // first loads come in before a test body begins.
        run(5);
    }

    // Closes the full-screen or rewarded ad that covers the game.
    void closeCovering() {
        ASSERT_TRUE(ads->covering());
        ads->close(ads->covering());
        run(3);
    }
};

} // namespace

TEST_F(AdPlacementTest, OneServiceStartsTheNetworkOnceHoweverOftenItIsAskedFor) {
    Kestrel::AdManager* first = &service();
    for (const char* scene : {"Second", "First"}) {
        loadScene(scene);
        EXPECT_EQ(&service(), first);
    }
    EXPECT_EQ(ads->initializations, 1);
    EXPECT_EQ(first->gameObject().name, "AdManager");
}

// With sC at 3 the counter goes 1, 2, 3, shows an ad and starts over. Calls 3 and 6 therefore
// show, and call 7 leaves the counter at 1.
TEST_F(AdPlacementTest, TheCadenceShowsOnEveryThirdCall) {
    std::vector<int> shownAfter;
    for (int call = 1; call <= 7; ++call) {
        service().CheckForShowInterstitial();
        run(2);
        shownAfter.push_back(shown(AdFormat::Interstitial));
        if (ads->covering())
            closeCovering();
    }
    EXPECT_EQ(shownAfter, (std::vector<int>{0, 0, 1, 1, 1, 2, 2}));
    EXPECT_EQ(service().InterstitialCounter, 1);
}

TEST_F(AdPlacementTest, AClosedFullScreenAdIsFollowedByAFreshOneThatShowsOnlyWhenAskedFor) {
    service().ShowInterstitial();
    run(1);
    ASSERT_EQ(shown(AdFormat::Interstitial), 1) << "the ad loaded with the configuration shows at once";
    const auto closed = service().interstitialView;
    const std::size_t before = ads->requested(AdFormat::Interstitial).size();
    closeCovering();
    EXPECT_EQ(ads->requested(AdFormat::Interstitial).size(), before + 1);
    EXPECT_NE(service().interstitialView, closed);
    EXPECT_FALSE(service().IsDirectShowInterstitial);
    EXPECT_TRUE(service().interstitialView->isLoaded());
    EXPECT_EQ(shown(AdFormat::Interstitial), 1);

    service().ShowInterstitial();
    EXPECT_EQ(shown(AdFormat::Interstitial), 2) << "a loaded ad shows within the call";
}

TEST_F(AdPlacementTest, AShowWithNothingLoadedRequestsAnAdThatShowsWhenItLoads) {
    // Applies to ads requested from here on: the first rewarded ad is already loaded and still
    // shows at once, while its replacement is not ready after the three frames of closeCovering().
    ads->loadDeliveries = 4;
    service().ShowRewardedVideo();
    run(1);
    closeCovering();
    ASSERT_FALSE(service().rewardedVideoAd->isLoaded());
    service().ShowRewardedVideo();
    EXPECT_TRUE(service().IsDirectShowRewardZVideo);
    // Two frames are short of the four deliveries, so the count stays at 1; three more pass them
    // and the ad shows without another call.
    run(2);
    EXPECT_EQ(shown(AdFormat::Rewarded), 1);
    run(3);
    EXPECT_EQ(shown(AdFormat::Rewarded), 2);
}

TEST_F(AdPlacementTest, TheRewardActionRunsOnEveryLaterRewardUntilReplaced) {
    int first = 0;
    int second = 0;
    int loads = 0;
    service().OnRewardedAdLoad += [&] { ++loads; };
    const auto rewardCovering = [&] {
        ASSERT_TRUE(ads->covering());
        ads->reward(ads->covering());
        ads->close(ads->covering());
        run(3);
    };
    service().ShowRewardedVideo([&] { ++first; });
    run(1);
    rewardCovering();
    EXPECT_EQ(first, 1);

    service().ShowRewardedVideo();
    run(1);
    rewardCovering();
    EXPECT_EQ(first, 2) << "the parameterless form keeps the action";

    service().ShowRewardedVideo([&] { ++second; });
    run(1);
    rewardCovering();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    // A lower bound is enough: the form with an action requests an extra ad, so loads and shows
    // need not match one to one.
    EXPECT_GE(loads, 3);
}

TEST_F(AdPlacementTest, AnAdReplacedBeforeItClosedStillReachesTheHandlers) {
    service().ShowRewardedVideo([] {});
    // The action's form requests a fresh ad while the shown one is still up.
    const auto up = ads->covering();
    ASSERT_TRUE(up);
    EXPECT_NE(service().rewardedVideoAd, up);
    const std::size_t before = ads->requested(AdFormat::Rewarded).size();
    ads->close(up);
    run(2);
    EXPECT_EQ(ads->requested(AdFormat::Rewarded).size(), before + 1);
    EXPECT_FALSE(up->destroyed());
}

TEST_F(AdPlacementTest, FailedLoadsAreLoggedAndRetriedOnlyByTheNextRequest) {
    // Set after the first ads have loaded, so both shows succeed and it is their replacements that
    // fail.
    ads->failure = platform::AdError{3, "No fill"};
    engine::LogCapture log;
    service().ShowInterstitial();
    service().ShowRewardedVideo();
    run(1);
    closeCovering();
    closeCovering();
    run(5);
    EXPECT_TRUE(log.contains("ADS No fill\n")) << log.text();
    EXPECT_TRUE(log.contains("fail: Error code 3: No fill\n")) << log.text();
    const std::size_t requests = ads->loads.size();
    run(30);
    EXPECT_EQ(ads->loads.size(), requests);
}

TEST_F(AdPlacementTest, AHiddenBannerStaysGoneAndIsNotRequestedAgain) {
    const auto banner = service().bannerView;
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isLoaded());
    service().HideBanner();
    EXPECT_TRUE(banner->destroyed());
    service().ShowBanner();
    run(3);
    // The service keeps pointing at the destroyed banner, and the request count of 1 shows that
    // ShowBanner() does not ask for another.
    EXPECT_EQ(service().bannerView, banner);
    EXPECT_EQ(ads->requested(AdFormat::Banner).size(), 1u);
}

TEST_F(AdPlacementTest, TheEndOfTheRunDestroysTheAdsTheServiceHolds) {
    const std::vector<std::shared_ptr<platform::Ad>> held{service().bannerView, service().interstitialView,
                                                          service().rewardedVideoAd};
    // Leaves a close event undelivered when the runtime goes; delivering it at the end must not
    // reach into the destroyed service.
    ads->close(held[1]);
    runtime.reset();
    for (const auto& ad : held)
        EXPECT_TRUE(ad->destroyed());
    ads->deliverEvents();
}

TEST_F(AdServiceTest, AnActionPassedBeforeTheConfigurationWaitsForIt) {
    startWith(false, documentAddress, {documentReply(fullDocument())});
    // Must be set before the first service() call, or the document could arrive before the action
    // is passed.
    http->holdReplies = true;
    int rewards = 0;
    service().ShowRewardedVideo([&] { ++rewards; });
    run(5);
    EXPECT_TRUE(ads->loads.empty());
    http->answerAll();
    run(5);
    ASSERT_TRUE(ads->covering());
    ads->reward(ads->covering());
    run(1);
    EXPECT_EQ(rewards, 1);
}
