#include "AdServiceFixture.h"
#include "game/services/GameSetting.h"

#include <gmock/gmock.h>

using Kestrel::AdStatus;
using platform::AdFormat;
using testing::ElementsAre;

TEST_F(AdServiceTest, TestingWinsOverAnEmptyAddressAndRequestsTheTestUnits) {
    startWith(true, "");
    engine::LogCapture log;
    int initialised = 0;
    service().OnInitAds += [&] { ++initialised; };
    run(5);
    EXPECT_EQ(service().status(), AdStatus::Testing);
    EXPECT_THAT(lines(log), ElementsAre("Init Done!!", "Load Testing Data......", "Banner RRR",
                                        "Interstitial RRR", "Reward RRR"));
    EXPECT_EQ(initialised, 1);
    const GameSetting defaults;
    ASSERT_EQ(ads->loads.size(), 3u);
    EXPECT_EQ(ads->loads[0]->unit(), defaults.DummyAdmobBanner);
    EXPECT_EQ(ads->loads[1]->unit(), defaults.DummyAdmobInterstitial);
    EXPECT_EQ(ads->loads[2]->unit(), defaults.DummyAdmobVideo);
    EXPECT_TRUE(http->asked.empty());
    ASSERT_TRUE(service().dataHolder);
    EXPECT_EQ(service().dataHolder->pP, "");
    EXPECT_EQ(service().dataHolder->sC, 0);
    EXPECT_THAT(service().dataHolder->Admob_App_Id, testing::MatchesRegex("ca-app-pub-[0-9]{16}~[0-9]{10}"));
}

TEST_F(AdServiceTest, NoAddressMakesEveryOperationANoOpAndAnEarlierRequestNeverShows) {
    startWith(false, "");
    engine::LogCapture log;
    int initialised = 0;
    service().OnInitAds += [&] { ++initialised; };
    service().ShowInterstitial();
    run(10);
    EXPECT_EQ(service().status(), AdStatus::NoUrl);
    EXPECT_THAT(lines(log), ElementsAre("Init Done!!", "No URL Found!!"));
    EXPECT_EQ(initialised, 1);

    int videoRequests = 0;
    service().OnRequestVideoAd += [&] { ++videoRequests; };
    service().ShowInterstitial();
    service().ShowRewardedVideo();
    service().ShowRewardedVideo([] {});
    service().ShowBanner();
    service().HideBanner();
    service().CheckForShowInterstitial();
    service().LoadAllData();
    run(10);
    EXPECT_TRUE(ads->loads.empty());
    EXPECT_TRUE(ads->shows.empty());
    EXPECT_FALSE(service().dataHolder);
    EXPECT_FALSE(service().dataLoaded());
    EXPECT_EQ(videoRequests, 0);
}

TEST_F(AdServiceTest, TheRemoteDocumentGivesTheUnitsAndAnEarlyFullScreenAdShowsOnceItLoads) {
    startWith(false, documentAddress, {documentReply(fullDocument())});
    ads->loadDeliveries = 5;
    engine::LogCapture log;
    service().ShowInterstitial();
    run(10);
    EXPECT_EQ(service().status(), AdStatus::Load);
    EXPECT_THAT(lines(log), ElementsAre("Init Done!!", "Load Data......", "Banner RRR", "Interstitial RRR",
                                        "Reward RRR", "Interstitial RRR"));
    ASSERT_TRUE(service().dataHolder);
    EXPECT_EQ(service().dataHolder->pP, "https://example.org/p");
    EXPECT_EQ(service().dataHolder->v, 2);
    EXPECT_EQ(ads->requested(AdFormat::Banner).front()->unit(), "unit/banner");
    EXPECT_EQ(ads->requested(AdFormat::Rewarded).front()->unit(), "unit/reward");
    ASSERT_EQ(ads->shows.size(), 1u);
    EXPECT_EQ(ads->shows[0]->unit(), "unit/full");
    EXPECT_EQ(ads->shows[0], service().interstitialView);
}

TEST_F(AdServiceTest, AnOperationAskedForInOneSceneCompletesInTheNext) {
    startWith(false, documentAddress, {documentReply(fullDocument())});
    http->holdReplies = true;
    service().ShowInterstitial();
    run(3);
    loadScene("Second");
    http->answerAll();
    run(10);
    EXPECT_EQ(shown(AdFormat::Interstitial), 1);
}

TEST_F(AdServiceTest, TwoWaitingOperationsBothRunOnceTheDataIsIn) {
    startWith(false, documentAddress, {documentReply(fullDocument())});
    http->holdReplies = true;
    ads->loadDeliveries = 5;
    service().ShowInterstitial();
    service().ShowInterstitial();
    run(5);
    EXPECT_TRUE(ads->loads.empty());
    http->answerAll();
    run(10);
    // One request from the load of all formats, one with show-on-load from each waiting call.
    EXPECT_EQ(ads->requested(AdFormat::Interstitial).size(), 3u);
    EXPECT_TRUE(service().IsDirectShowInterstitial);
    EXPECT_EQ(shown(AdFormat::Interstitial), 1) << "each show acts on the newest request";
}

TEST_F(AdServiceTest, ADocumentWithoutTheOptionalKeysLeavesTheCadenceOffAndNoPolicyPage) {
    startWith(false, documentAddress,
              {documentReply(R"({"gB": "b", "gI": "i", "gR": "r", "unknown": true})")});
    service();
    run(5);
    ASSERT_TRUE(service().dataHolder);
    EXPECT_EQ(service().dataHolder->sC, 0);
    EXPECT_EQ(service().dataHolder->pP, "");
    for (int i = 0; i < 5; ++i)
        service().CheckForShowInterstitial();
    run(5);
    EXPECT_EQ(service().InterstitialCounter, 0);
    EXPECT_TRUE(ads->shows.empty());
}

struct BadDocument {
    const char* name;
    platform::HttpReply reply;
    const char* toast;
};

class AdConfigurationFailure : public AdServiceTest, public testing::WithParamInterface<BadDocument> {};

TEST_P(AdConfigurationFailure, LeavesTheServiceWithoutConfigurationAndSaysWhy) {
    startWith(false, documentAddress, {GetParam().reply});
    engine::LogCapture log;
    int initialised = 0;
    service().OnInitAds += [&] { ++initialised; };
    service().ShowInterstitial();
    run(10);
    EXPECT_THAT(lines(log), ElementsAre("Init Done!!", "Load Data......", GetParam().toast));
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(service().status(), AdStatus::NoUrl);
    EXPECT_FALSE(service().dataHolder);
    service().ShowInterstitial();
    service().ShowRewardedVideo([] {});
    service().ShowBanner();
    run(10);
    EXPECT_TRUE(ads->loads.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, AdConfigurationFailure,
    testing::Values(
        BadDocument{
            "NotFound", {.ok = false, .status = 404, .body = "missing", .error = "HTTP 404"}, "HTTP 404"},
        BadDocument{"Unreachable",
                    {.ok = false, .status = 0, .body = {}, .error = "Could not connect"},
                    "Could not connect"},
        BadDocument{"NotJson", documentReply("<html>"), "the configuration is not JSON"},
        BadDocument{"NotAnObject", documentReply("[1, 2]"), "the configuration is not one JSON object"},
        BadDocument{"WrongType", documentReply(R"({"gB": 5})"), "the configuration's \"gB\" is not a text"},
        BadDocument{"NumberOutOfRange", documentReply(R"({"sC": 4294967296})"),
                    "the configuration's \"sC\" is not a whole number in range"}),
    [](const auto& param) { return std::string{param.param.name}; });

TEST_F(AdServiceTest, WithoutASettingsAssetTheServiceGoesNoFurther) {
    start();
    ads = dynamic_cast<platform::ScriptedAdNetwork*>(&platform->ads());
    engine::LogCapture log;
    service().ShowInterstitial();
    run(10);
    EXPECT_TRUE(log.contains("GameSetting Not Found!!")) << log.text();
    EXPECT_TRUE(ads->loads.empty());
}
