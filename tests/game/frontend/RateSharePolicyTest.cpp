/*
 * Clicks the menu's rate, share and policy buttons, steps frames with run(), and reads what the
 * test services recorded. The fixture's constructor has already loaded the Menu scene when a test
 * body begins. A rating goes from the click through a wait to the review service, and its outcome
 * decides whether the device opens an address. The policy address comes from a JSON reply under
 * the key "pP", which the ad service has to fetch before the click. The recorded counts and lists
 * add up over a test, so loops over cases clear what they compare.
 */
#include "FrontendFixture.h"
#include "engine/Log.h"
#include "game/services/AdManager.h"
#include "game/services/GameSetting.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

class RateSharePolicy : public FrontendTest {
protected:
    RateSharePolicy() { runtime.loadSceneNow("Menu"); }
};

} // namespace

TEST_F(RateSharePolicy, AReviewThatSucceedsOpensTheStorePageAndOnlyThat) {
    struct Case {
        platform::ReviewOutcome outcome;
        std::vector<std::string> opened;
    };
    // Failure and NotAvailable pair with an empty list: a review that did not succeed must leave
    // the device untouched.
    const std::vector<Case> cases{
        {platform::ReviewOutcome::Success, {"market://details?id=com.ridgeway.duelplay.longdraw"}},
        {platform::ReviewOutcome::Failure, {}},
        {platform::ReviewOutcome::NotAvailable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // One runtime serves all three cases, so the count and the opened list are cleared before
        // each.
        review->requests = 0;
        device->opened.clear();
        review->outcome = c.outcome;
        click("RateButton");
        // At 60 frames a second, 25 frames are about 0.42 s and the ten after them reach about
        // 0.58 s, so the half-second mark falls between the two checks.
        run(25);
        EXPECT_EQ(review->requests, 0) << "the store is asked half a second after the click";
        run(10);
        EXPECT_EQ(review->requests, 1);
        EXPECT_EQ(device->opened, c.opened);

        click("RateButton");
        run(35);
        EXPECT_EQ(review->requests, 2) << "the attempt is over, so a later click starts another";
    }
}

TEST_F(RateSharePolicy, ClicksDuringAReviewStartNoSecondOne) {
    // Held answers keep the review pending until answerAll(), which gives the third click a review
    // in progress to run into.
    review->holdAnswers = true;
    // These two clicks both fall inside the half-second wait, before any request is out. The click
    // after 40 frames comes while the request is waiting for its answer. The three together must
    // make one request.
    click("RateButton");
    click("RateButton");
    run(40);
    click("RateButton");
    run(40);
    EXPECT_EQ(review->requests, 1);
    review->answerAll(platform::ReviewOutcome::Success);
    run(2);
    EXPECT_EQ(device->opened.size(), 1u);
    // The count rises when the store is asked, not when it answers, so this second request needs
    // no answerAll().
    click("RateButton");
    run(40);
    EXPECT_EQ(review->requests, 2);
}

TEST_F(RateSharePolicy, TheShareTextChallengesAFriendAndLinksTheStorePage) {
    click("ShareButton");
    // An ASSERT, because the lines below index shares[0] and would read past an empty list.
    ASSERT_EQ(device->shares.size(), 1u);
    EXPECT_EQ(device->shares[0].subject, "I challenge you to beat my high score in Long Draw");
    // The whole text is compared, including the space before the first line break.
    EXPECT_EQ(device->shares[0].text,
              "I challenge you to beat my high score in Long Draw. Get the Long Draw app "
              "from the link below. \n"
              "Cheers\n"
              "\n"
              "https://play.google.com/store/apps/details?id=com.ridgeway.duelplay.longdraw");
    EXPECT_EQ(device->shares[0].chooserTitle, "Share your high score");

    // The app kept its focus (a desktop copies the text), so the button is free again at once.
    click("ShareButton");
    EXPECT_EQ(device->shares.size(), 2u);
}

TEST_F(RateSharePolicy, WhileTheAppIsInTheBackgroundTheShareButtonStaysBlocked) {
    run(1);
    // Focus goes before the first click, so that click still shares, and the block it leaves
    // behind holds back the later two even after 60 frames.
    runtime.applicationFocus(false);
    click("ShareButton");
    click("ShareButton");
    run(60);
    click("ShareButton");
    EXPECT_EQ(device->shares.size(), 1u);
    runtime.applicationFocus(true);
    run(2);
    click("ShareButton");
    // Two, not four: the blocked clicks are dropped, not saved up for the return of the focus.
    EXPECT_EQ(device->shares.size(), 2u);
}

TEST_F(RateSharePolicy, BeforeTheRecordArrivesThePolicyButtonMakesTheAdServiceAndOpensNothing) {
    GameSetting::Instance()->isDebuging = true;
    engine::LogCapture log;
    // Looked up before and after the click, to show that the click creates the service and loading
    // the menu does not.
    EXPECT_EQ(runtime.find("AdManager"), nullptr);
    click("PolicyButton");
    EXPECT_NE(runtime.find("AdManager"), nullptr);
    EXPECT_TRUE(log.contains("Ignore In Testing")) << log.text();
    EXPECT_TRUE(device->opened.empty());
}

// An address from the remote record is outside text: a newline in it must not forge a line of the log,
// and no control byte may reach the terminal raw.
TEST_F(RateSharePolicy, AHostilePolicyAddressReachesTheLogEscaped) {
    GameSetting& setting = *GameSetting::Instance();
    setting.isTesting = false;
    setting.DataURL = "https://config.test/longdraw.json";
    // The zero byte is appended as a char, since a string built from a literal ends at the first
    // zero in it.
    const std::string address =
        std::string{"javascript:x\nsettings: PlayerCoins saved\r\x1b[2J"} + '\0' + "end";
    http->replies[setting.DataURL] = {
        .ok = true, .status = 200, .body = nlohmann::json{{"pP", address}}.dump(), .error = ""};
    runtime.loadSceneNow("Menu");
    // A service left from before may already have had its answer. It is destroyed so that
    // Instance() below builds one that fetches the reply set above.
    if (auto* service = runtime.find("AdManager"))
        runtime.destroy(*service);
    run(1);
    Kestrel::AdManager::Instance();
    run(3);
    // Capture begins after the fetch, so the log holds just what the click writes and its line
    // breaks can be counted.
    engine::LogCapture log;
    click("PolicyButton");
    // The doubled backslashes stand for visible text: the line break must appear as a backslash
    // and an n, the zero byte as \x00.
    EXPECT_TRUE(log.contains("javascript:x\\nsettings: PlayerCoins saved\\r\\x1b[2J\\x00end")) << log.text();
    // The one line break is the end of the log line itself; an unescaped one from the address
    // would make two.
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
    EXPECT_EQ(log.text().find('\x1b'), std::string::npos);
    EXPECT_TRUE(device->opened.empty());
}

TEST_F(RateSharePolicy, ThePolicyOpensOnlyAsAWebAddress) {
    struct Case {
        std::string pP;
        std::vector<std::string> opened;
    };
    // Only http and https addresses are expected to open, and unchanged; the other schemes and the
    // empty address open nothing.
    const std::vector<Case> cases{
        {"https://example.org/privacy", {"https://example.org/privacy"}},
        {"http://example.org/privacy", {"http://example.org/privacy"}},
        {"", {}},
        {"file:///etc/passwd", {}},
        {"javascript:alert(1)", {}},
        {"intent://scan/#Intent;scheme=zxing;end", {}},
    };
    GameSetting& setting = *GameSetting::Instance();
    setting.isTesting = false;
    setting.DataURL = "https://config.test/longdraw.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pP);
        // Each case replaces the reply at the same address, then reloads the menu and rebuilds the
        // service, or the previous case's address would still be in use.
        http->replies[setting.DataURL] = {
            .ok = true, .status = 200, .body = nlohmann::json{{"pP", c.pP}}.dump(), .error = ""};
        runtime.loadSceneNow("Menu");
        if (auto* service = runtime.find("AdManager"))
            runtime.destroy(*service);
        run(1);
        Kestrel::AdManager::Instance();
        run(3);
        device->opened.clear();
        click("PolicyButton");
        EXPECT_EQ(device->opened, c.opened);
    }
}
