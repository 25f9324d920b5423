/*
 * Drives a desktop ad network turn by turn through made-up time and checks what its ads report,
 * what covers the game and which banners show. A test has the fixture build the network, hooks
 * lambdas into an ad's events, calls load or show, then runs turns of the loop for the answers to
 * arrive. The scripted device is shared with the network, so a covering ad can be seen in the
 * device's focus. The final test needs no network: it checks how a settings asset and a command
 * line choice become options.
 */
#include "platform/DesktopAdNetwork.h"

#include "engine/Log.h"
#include "platform/ScriptedDevice.h"
#include "platform/TestAdUnits.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::AdFormat;

class DesktopAdNetworkTest : public testing::Test {
protected:
    // Must be called before frames(). A second call replaces the network, so references from an
    // earlier call dangle, while the device and its state carry over.
    platform::DesktopAdNetwork& network(platform::DesktopAdOptions options = {.simulated = true}) {
        made = std::make_unique<platform::DesktopAdNetwork>(device, options);
        return *made;
    }
    // The network's clock and the game's frame, as the app's loop runs them.
    void frames(int count, double delta = 0.1) {
        // Advancing comes first so that what falls due in a step can be delivered in the same
        // turn; the exact turn counts in the tests rest on this order.
        for (int i = 0; i < count; ++i) {
            made->advance(delta);
            made->deliverEvents();
        }
    }

    // Declared before the network that is built on it, so it is destroyed after it.
    platform::ScriptedDevice device;
    std::unique_ptr<platform::DesktopAdNetwork> made;
};

} // namespace

TEST_F(DesktopAdNetworkTest, InitialisationAndFillsCompleteAfterTheirDelays) {
    platform::DesktopAdOptions options;
    options.simulated = true;
    options.initializeSeconds = 0.5;
    options.fillSeconds = 0.8;
    auto& ads = network(options);
    bool ready = false;
    ads.initialize([&] { ready = true; });
    // Four turns of 0.1 s stop short of the 0.5 s delay and the fifth reaches it.
    frames(4);
    EXPECT_FALSE(ready) << "0.4 s";
    frames(1);
    EXPECT_TRUE(ready) << "0.5 s";

    const auto ad = ads.createInterstitial(std::string{platform::testInterstitialUnit});
    int loaded = 0;
    ad->events.loaded = [&](platform::Ad&) { ++loaded; };
    // The fill delay runs from this call, not from the start of the network: seven turns make 0.7
    // s, the eighth 0.8 s.
    ad->load();
    frames(7);
    EXPECT_EQ(loaded, 0);
    frames(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(DesktopAdNetworkTest, OtherUnitsFillAsOftenAsTheFillRateSays) {
    for (const double rate : {0.0, 1.0, 0.5}) {
        platform::DesktopAdOptions options;
        options.simulated = true;
        options.otherUnitsFillRate = rate;
        auto& ads = network(options);
        int loaded = 0;
        std::vector<std::string> failures;
        // Keeps the ads alive until their answers are in. It is declared after the counters the
        // lambdas refer to, so the ads are released before those, and inside the loop, so they are
        // gone before the next rate replaces the network.
        std::vector<std::shared_ptr<platform::Ad>> requested;
        for (int i = 0; i < 200; ++i) {
            auto ad = ads.createRewarded("ca-app-pub-0000000000000000/0000000000");
            ad->events.loaded = [&](platform::Ad&) { ++loaded; };
            ad->events.failedToLoad = [&](platform::Ad&, const platform::AdError& error) {
                failures.push_back(error.message);
            };
            ad->load();
            requested.push_back(std::move(ad));
        }
        frames(10);
        EXPECT_EQ(loaded + static_cast<int>(failures.size()), 200) << rate;
        // The two extremes must be exact. At 0.5 the result is a matter of chance, so 60 to 140
        // loads pass; with independent draws the standard deviation is about 7, which makes a
        // chance failure negligible.
        if (rate == 0.0)
            EXPECT_EQ(loaded, 0);
        else if (rate == 1.0)
            EXPECT_EQ(loaded, 200);
        else
            EXPECT_NEAR(loaded, 100, 40);
        if (!failures.empty()) {
            EXPECT_EQ(failures.front(), "No fill.");
        }
    }
}

TEST_F(DesktopAdNetworkTest, ADestroyedBannerLeavesTheScreenAndReportsNothingMore) {
    auto& ads = network();
    const auto banner = ads.createBanner(std::string{platform::testBannerUnit}, platform::standardBanner,
                                         platform::AdPosition::Bottom);
    int loaded = 0;
    banner->events.loaded = [&](platform::Ad&) { ++loaded; };
    banner->load();
    frames(10);
    ASSERT_EQ(ads.banners().size(), 1u) << "a loaded banner shows by itself";
    banner->destroy();
    EXPECT_TRUE(ads.banners().empty());
    // The shared pointer still holds the ad after destroy(), so late calls are possible and must
    // do nothing: the count stays at the one load from before.
    banner->load();
    banner->show();
    frames(10);
    EXPECT_EQ(loaded, 1);
}

TEST_F(DesktopAdNetworkTest, OneAdCoversTheGameAtATimeAndTheDeviceLosesFocusMeanwhile) {
    auto& ads = network();
    const auto first = ads.createInterstitial(std::string{platform::testInterstitialUnit});
    const auto second = ads.createInterstitial(std::string{platform::testInterstitialUnit});
    int secondClosed = 0;
    second->events.closed = [&](platform::Ad&) { ++secondClosed; };
    first->load();
    second->load();
    frames(10);
    // Both are shown within one turn, before the network could report that the first covers the
    // game. The second must still send its closed event, or a caller waiting for that would hang.
    first->show();
    second->show();
    EXPECT_TRUE(device.hasFocus()) << "the loss is reported from the next turn of the loop";
    frames(1);
    EXPECT_EQ(ads.covering(), first.get());
    EXPECT_FALSE(device.hasFocus());
    EXPECT_EQ(secondClosed, 1) << "the second closes unseen";
    // Focus comes back within this call, with no turn of the loop in between, unlike its loss
    // above.
    ads.closeCovering();
    EXPECT_TRUE(device.hasFocus());
    EXPECT_EQ(ads.covering(), nullptr);
}

// A player's desktop has no ad network: it starts, and every ad of every format, the test units' too,
// finds none; nothing covers the game and no banner shows.
TEST_F(DesktopAdNetworkTest, WithoutSimulationEveryLoadFindsNoAdAndNothingShows) {
    // Passed explicitly because the fixture's own default switches simulation on.
    auto& ads = network(platform::DesktopAdOptions{});
    bool ready = false;
    ads.initialize([&] { ready = true; });
    frames(10);
    ASSERT_TRUE(ready) << "the ad service goes on to its requests";
    const std::vector<std::shared_ptr<platform::Ad>> requested{
        ads.createBanner(std::string{platform::testBannerUnit}, platform::standardBanner,
                         platform::AdPosition::Bottom),
        ads.createInterstitial(std::string{platform::testInterstitialUnit}),
        ads.createRewarded(std::string{platform::testRewardedUnit}),
        ads.createInterstitial("ca-app-pub-0000000000000000/0000000000"),
    };
    std::vector<std::string> failures;
    for (const auto& ad : requested) {
        ad->events.failedToLoad = [&](platform::Ad&, const platform::AdError& error) {
            failures.push_back(error.message);
        };
        ad->load();
        // Shown while the load is still unanswered, and again below after it has failed; neither
        // may put anything on the screen.
        ad->show();
    }
    frames(20);
    // One failure for each ad: the early show() must not add a second one.
    EXPECT_EQ(failures, std::vector<std::string>(requested.size(), "No fill."));
    for (const auto& ad : requested) {
        ad->show();
        EXPECT_FALSE(ad->isLoaded());
    }
    frames(5);
    EXPECT_EQ(ads.covering(), nullptr);
    EXPECT_TRUE(ads.banners().empty());
    EXPECT_TRUE(device.hasFocus());
}

// The simulated ads come only when asked for: by the command line, else by the settings asset.
TEST(DesktopAdOptions, SimulatedAdsOnlyWhenAskedForAndTheCommandLineWins) {
    struct Case {
        nlohmann::json asset;
        // Empty when the command line says nothing; a value, even false, overrides the asset.
        std::optional<bool> asked;
        bool simulated;
        bool warned;
    } cases[] = {
        {{{"isTesting", true}}, std::nullopt, false, false},
        {{{"desktopAds", "simulated"}}, std::nullopt, true, false},
        {{{"desktopAds", "none"}}, std::nullopt, false, false},
        {{{"desktopAds", "simulated"}}, false, false, false},
        {{{"desktopAds", "none"}}, true, true, false},
        {{{"isTesting", true}}, true, true, false},
        {{{"desktopAds", true}}, std::nullopt, false, true},
        {{{"desktopAds", "Simulated"}}, std::nullopt, false, true},
        {nlohmann::json::array(), std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a warning from one row can't count for the next.
        engine::LogCapture log;
        const platform::DesktopAdOptions options = platform::adOptionsFromSettings(&c.asset, false, c.asked);
        EXPECT_EQ(options.simulated, c.simulated) << c.asset.dump();
        EXPECT_EQ(log.contains("desktopAds: expected \"none\" or \"simulated\""), c.warned) << c.asset.dump();
    }
    EXPECT_FALSE(platform::adOptionsFromSettings(nullptr, true).simulated) << "no asset";
}
