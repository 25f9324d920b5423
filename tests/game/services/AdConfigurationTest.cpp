/*
 * Checks how the ad service gets its configuration and what it does with calls made before or
 * without one. The fixture starts the game with a testing flag, an address and scripted replies,
 * and the fake network records loads and shows instead of displaying ads. A call made early waits
 * until the configuration is settled, then runs or is dropped. The tests cover test mode, no
 * address, a good document, failed or unreadable replies, single fields of the wrong type and a
 * game without settings.
 */
#include "AdServiceFixture.h"
#include "game/services/GameSetting.h"

#include <gmock/gmock.h>
#include <set>

using Kestrel::AdStatus;
using platform::AdFormat;
using testing::ElementsAre;

TEST_F(AdServiceTest, TestingWinsOverAnEmptyAddressAndRequestsTheTestUnits) {
    startWith(true, "");
    engine::LogCapture log;
    int initialised = 0;
    // Subscribed before a frame runs, so the event cannot be missed; it must come exactly once.
    service().OnInitAds += [&] { ++initialised; };
    run(5);
    EXPECT_EQ(service().status(), AdStatus::Testing);
    // The match is exact and ordered, so an extra or missing log line fails the test too.
    EXPECT_THAT(lines(log), ElementsAre("Init Done!!", "Load Testing Data......", "Banner RRR",
                                        "Interstitial RRR", "Reward RRR"));
    EXPECT_EQ(initialised, 1);
    // A freshly made GameSetting carries the test units the service must fall back on.
    const GameSetting defaults;
    ASSERT_EQ(ads->loads.size(), 3u);
    EXPECT_EQ(ads->loads[0]->unit(), defaults.DummyAdmobBanner);
    EXPECT_EQ(ads->loads[1]->unit(), defaults.DummyAdmobInterstitial);
    EXPECT_EQ(ads->loads[2]->unit(), defaults.DummyAdmobVideo);
    // In test mode the configuration is built locally, so no request may go out. Its policy page
    // is empty and its cadence 0.
    EXPECT_TRUE(http->asked.empty());
    ASSERT_TRUE(service().dataHolder);
    EXPECT_EQ(service().dataHolder->pP, "");
    EXPECT_EQ(service().dataHolder->sC, 0);
    // Checks the form of the id and not its value.
    EXPECT_THAT(service().dataHolder->Admob_App_Id, testing::MatchesRegex("ca-app-pub-[0-9]{16}~[0-9]{10}"));
}

TEST_F(AdServiceTest, NoAddressMakesEveryOperationANoOpAndAnEarlierRequestNeverShows) {
    startWith(false, "");
    engine::LogCapture log;
    int initialised = 0;
    service().OnInitAds += [&] { ++initialised; };
    // Asked before the outcome is known, so the call has to wait. It must be dropped, not kept,
    // once there turns out to be no address.
    service().ShowInterstitial();
    run(10);
    EXPECT_EQ(service().status(), AdStatus::NoUrl);
    EXPECT_THAT(lines(log), ElementsAre("Init Done!!", "No URL Found!!"));
    EXPECT_EQ(initialised, 1);

    int videoRequests = 0;
    service().OnRequestVideoAd += [&] { ++videoRequests; };
    // From here the outcome is known, and each of these calls has to return without a load, a show
    // or an event.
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
    // Comes before the document has arrived. Once it has, the formats are loaded first and then
    // this call makes its own request, which is the second "Interstitial RRR" in the log.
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
    // Two full-screen requests were made, but the one shown is the newest, which the service holds
    // in interstitialView.
    EXPECT_EQ(ads->shows[0], service().interstitialView);
}

TEST_F(AdServiceTest, AnOperationAskedForInOneSceneCompletesInTheNext) {
    startWith(false, documentAddress, {documentReply(fullDocument())});
    // Keeps the reply back so that the scene changes while the call is still waiting.
    http->holdReplies = true;
    service().ShowInterstitial();
    run(3);
    // The waiting call must survive the change of scene, as the reply arrives only after it.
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
    // Without the document no unit is known, so not even a load may start.
    EXPECT_TRUE(ads->loads.empty());
    http->answerAll();
    run(10);
    // One request from the load of all formats, one with show-on-load from each waiting call.
    EXPECT_EQ(ads->requested(AdFormat::Interstitial).size(), 3u);
    EXPECT_TRUE(service().IsDirectShowInterstitial);
    // Three requests end in a single show, because the older two are no longer the ones the
    // service holds.
    EXPECT_EQ(shown(AdFormat::Interstitial), 1) << "each show acts on the newest request";
}

TEST_F(AdServiceTest, ADocumentWithoutTheOptionalKeysLeavesTheCadenceOffAndNoPolicyPage) {
    startWith(false, documentAddress,
              {documentReply(R"({"gB": "b", "gI": "i", "gR": "r", "unknown": true})")});
    // The call alone is enough to bring the service up; its result is not needed.
    service();
    run(5);
    ASSERT_TRUE(service().dataHolder);
    // Absent keys read as 0 and as empty text. A cadence of 0 switches the counting off, so five
    // checks leave the counter at 0 and show nothing.
    EXPECT_EQ(service().dataHolder->sC, 0);
    EXPECT_EQ(service().dataHolder->pP, "");
    for (int i = 0; i < 5; ++i)
        service().CheckForShowInterstitial();
    run(5);
    EXPECT_EQ(service().InterstitialCounter, 0);
    EXPECT_TRUE(ads->shows.empty());
}

// A reply that gives no usable configuration, and the exact line the service must log for it.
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
    // Waits for the configuration like an early call in a running game, and has to be dropped when
    // it fails.
    service().ShowInterstitial();
    run(10);
    EXPECT_THAT(lines(log), ElementsAre("Init Done!!", "Load Data......", GetParam().toast));
    // The event is raised on failure too, so that listeners are not left waiting.
    EXPECT_EQ(initialised, 1);
    // A failed configuration ends in the same state as a missing address, so the later calls below
    // do nothing either.
    EXPECT_EQ(service().status(), AdStatus::NoUrl);
    EXPECT_FALSE(service().dataHolder);
    service().ShowInterstitial();
    service().ShowRewardedVideo([] {});
    service().ShowBanner();
    run(10);
    EXPECT_TRUE(ads->loads.empty());
}

// The first two rows fail in transport and log the reply's own error. The other two arrive well
// but cannot be used, so the text comes from reading them. The names become part of the test names
// and so hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Replies, AdConfigurationFailure,
    testing::Values(BadDocument{"NotFound",
                                {.ok = false, .status = 404, .body = "missing", .error = "HTTP 404"},
                                "HTTP 404"},
                    BadDocument{"Unreachable",
                                {.ok = false, .status = 0, .body = {}, .error = "Could not connect"},
                                "Could not connect"},
                    BadDocument{"NotJson", documentReply("<html>"), "the configuration is not JSON"},
                    BadDocument{"NotAnObject", documentReply("[1, 2]"),
                                "the configuration is not one JSON object"}),
    [](const auto& param) { return std::string{param.param.name}; });

// A readable document with at most a few bad fields. The cadence is what sC must read as, and
// formatsRequested counts the formats that still have a unit.
struct PartlyWrongDocument {
    const char* name;
    const char* document;
    const char* toast; // nullptr: nothing to say
    int cadence;
    int formatsRequested;
};

class AdConfigurationWrongField : public AdServiceTest,
                                  public testing::WithParamInterface<PartlyWrongDocument> {};

// One field of the wrong type costs that field only: the rest of the record still serves the ads.
TEST_P(AdConfigurationWrongField, IsReadAsAbsentAndTheRestOfTheRecordServes) {
    startWith(false, documentAddress, {documentReply(GetParam().document)});
    engine::LogCapture log;
    service();
    run(10);
    EXPECT_EQ(service().status(), AdStatus::Load);
    ASSERT_TRUE(service().dataHolder);
    EXPECT_EQ(service().dataHolder->sC, GetParam().cadence);
    if (GetParam().toast) {
        // Searched as part of the log, so a row may give just a piece of the message.
        EXPECT_TRUE(log.contains(GetParam().toast)) << log.text();
    } else {
        EXPECT_FALSE(log.contains("configuration")) << log.text();
    }
    // Loads with an empty unit are left out and repeated loads of a format count once. With a
    // number in gB the banner has no unit, which leaves 2 of the 3 formats.
    std::set<AdFormat> formats;
    for (const auto& load : ads->loads)
        if (!load->unit().empty())
            formats.insert(load->format());
    EXPECT_EQ(static_cast<int>(formats.size()), GetParam().formatsRequested) << log.text();
}

// 3.0 counts as a whole number and passes without a message, while 2.5 and 4294967296, which is 2
// to the power of 32, are refused and the cadence reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Documents, AdConfigurationWrongField,
    testing::Values(
        PartlyWrongDocument{"VersionAsText", R"({"gB": "b", "gI": "i", "gR": "r", "sC": 3, "v": "1.0.3"})",
                            "the configuration's \"v\" is not a whole number in range; it is read as absent",
                            3, 3},
        PartlyWrongDocument{"WholeFloat", R"({"gB": "b", "gI": "i", "gR": "r", "sC": 3.0, "v": 2})", nullptr,
                            3, 3},
        PartlyWrongDocument{"Fraction", R"({"gB": "b", "gI": "i", "gR": "r", "sC": 2.5})",
                            "\"sC\" is not a whole number in range", 0, 3},
        PartlyWrongDocument{"OutOfRange", R"({"gB": "b", "gI": "i", "gR": "r", "sC": 4294967296})",
                            "\"sC\" is not a whole number in range", 0, 3},
        PartlyWrongDocument{
            "TwoTexts", R"({"gB": 5, "gI": "i", "gR": "r", "pP": ["x"]})",
            "the configuration's \"gB\" is not a text, \"pP\" is not a text; they are read as absent", 0, 2}),
    [](const auto& param) { return std::string{param.param.name}; });

TEST_F(AdServiceTest, WithoutASettingsAssetTheServiceGoesNoFurther) {
    // Plain start() provides no settings, which is the point of this test; the fake network then
    // has to be fetched by hand.
    start();
    ads = dynamic_cast<platform::ScriptedAdNetwork*>(&platform->ads());
    engine::LogCapture log;
    // The early call must be harmless as well: the service logs the missing settings and requests
    // nothing.
    service().ShowInterstitial();
    run(10);
    EXPECT_TRUE(log.contains("GameSetting Not Found!!")) << log.text();
    EXPECT_TRUE(ads->loads.empty());
}
