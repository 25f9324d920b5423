/*
 * Runs the shipped game and a simulated ad network under a hand-written app loop, and checks how
 * ads and game share time, pointer and Escape key. Each turn first asks the overlay whether an ad
 * covers the game and runs a runtime frame only when none does. The scripted hand is read through
 * the overlay, and its script is timed in reads, so `polls` has to follow every read or later
 * presses land on the wrong turn. Tests ask the service for an ad, loop until it has filled, then
 * look at the network, the overlay and the runtime.
 */
#include "TestFolder.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ScriptedInput.h"
#include "engine/SettingsStore.h"
#include "engine/Stage.h"
#include "game/GameComponents.h"
#include "game/GameSounds.h"
#include "game/services/AdManager.h"
#include "platform/DesktopAdNetwork.h"
#include "platform/DesktopAdOverlay.h"
#include "platform/Platform.h"
#include "platform/ScriptedDevice.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Hears the app's focus reports, as the game's components do.
class FocusProbe : public engine::Component {
public:
    static constexpr std::string_view typeId = "FocusProbe";
    std::string_view typeName() const override { return typeId; }
    void onApplicationFocus(bool focus) override { heard.push_back(focus); }
    // Kept in the order heard, so a test can compare the whole sequence: one ad opened and closed
    // gives false, true.
    std::vector<bool> heard;
};

// The shipped game in testing mode on the simulated desktop network, drawn offscreen as a headless run
// draws it, with the app's loop: the runtime runs only while no ad covers it.
class DesktopAdsTest : public testing::Test {
protected:
    // Members are built in the order they are declared, not as listed here: `parts` runs while
    // `platform` is built and sets `network`, which `overlay` dereferences further on.
    explicit DesktopAdsTest(double selfCloseSeconds = 5, const char* scene = "Menu")
        : folder(testFolder()), stage({.mode = engine::DisplayMode::Offscreen,
                                       .width = 1280,
                                       .height = 720,
                                       .softwareRenderer = true},
                                      std::filesystem::path{LONGDRAW_ASSETS} / "art", false),
          platform(parts(selfCloseSeconds)), settings(folder / "prefs"),
          runtime(engine::Resources{LONGDRAW_ASSETS}, settings), drawers(stage.show(runtime)),
          overlay(*network, runtime, stage.display().device(), LONGDRAW_ASSETS) {
        addGameSounds(stage.sounds());
        addGameMusic(stage.sounds());
        registerGameComponents(runtime.components());
        // The device's focus reports go on to the runtime, which is how the probe hears an ad open
        // and close.
        device->setFocusListener([this](bool focus) { runtime.applicationFocus(focus); });
        overlay.setHand(&hand);
        // The overlay stands between the hand and the game, so it can keep back the input that
        // belongs to an ad.
        runtime.setInputSource(&overlay);
        runtime.loadSceneNow(scene);
        probe = &runtime.createObject("Probe").addComponent<FocusProbe>();
        // Without this a scene change would destroy the probe and leave the pointer dangling.
        probe->gameObject().dontDestroyOnLoad();
    }

    // The raw pointers are taken before ownership moves into the parts; they hold for as long as
    // the platform keeps its device and network.
    platform::PlatformParts parts(double selfCloseSeconds) {
        platform::PlatformParts made;
        auto scriptedDevice = std::make_unique<platform::ScriptedDevice>();
        device = scriptedDevice.get();
        platform::DesktopAdOptions options;
        options.simulated = true;
        options.selfCloseSeconds = selfCloseSeconds;
        auto simulated = std::make_unique<platform::DesktopAdNetwork>(*device, options);
        network = simulated.get();
        made.device = std::move(scriptedDevice);
        made.ads = std::move(simulated);
        return made;
    }

    // Turns of the app's loop; how many of them ran the game.
    int loop(int turns, double delta = 1.0 / 60) {
        // Counts the turns that ran the game: 0 from `loop(60)` means an ad covered it on all 60.
        int ran = 0;
        for (int i = 0; i < turns; ++i) {
            // A turn counts as one read of the hand, whether an ad or the game takes it.
            ++polls;
            if (!overlay.coverGame(delta)) {
                runtime.frame(delta);
                ++ran;
            }
            stage.display().device().present();
        }
        return ran;
    }

    // Draws one more turn with a delta of 0, so the picture shows the present state and no
    // countdown moves on. It still counts as a read of the hand.
    void screenshot(const std::string& name) {
        const auto file = folder / (name + ".png");
        stage.display().device().beginFrame({0, 0, 0, 1});
        ++polls;
        if (!overlay.coverGame(0))
            runtime.frame(0);
        ASSERT_TRUE(stage.display().device().saveScreenshot(file));
        stage.display().device().present();
        engine::log("screenshot: " + file.string());
    }

    Kestrel::AdManager& service() { return Kestrel::AdManager::Instance(); }

    std::filesystem::path folder;
    engine::Stage stage;
    // Declared ahead of `platform`, whose initializer calls `parts` and sets both. Declared after
    // it, their own nullptr initializers would run later and wipe the pointers.
    platform::ScriptedDevice* device = nullptr;
    platform::DesktopAdNetwork* network = nullptr;
    platform::Platform platform;
    engine::SettingsStore settings;
    engine::Runtime runtime;
    std::unique_ptr<engine::StageDrawers> drawers;
    engine::ScriptedInput hand;
    // Built on the runtime and the stage's device, so it comes after them and is destroyed before
    // them.
    platform::DesktopAdOverlay overlay;
    FocusProbe* probe = nullptr;
    // How often the hand has been read: its script counts in these.
    std::uint64_t polls = 0;
};

// A run with a player at the window: ads wait for the close button.
class WindowedAdsTest : public DesktopAdsTest {
protected:
    WindowedAdsTest() : DesktopAdsTest(0) {}
};

} // namespace

TEST_F(DesktopAdsTest, AFullScreenAdStopsTheGameUntilItClosesItselfAndAFreshOneIsAskedFor) {
    service().ShowInterstitial();
    loop(120);
    ASSERT_TRUE(network->covering()) << "the test unit fills within two seconds";
    EXPECT_EQ(network->covering()->format(), platform::AdFormat::Interstitial);
    EXPECT_EQ(probe->heard, std::vector<bool>{false});
    EXPECT_FALSE(network->banners().empty()) << "the banner is up";
    // Kept to tell the ad now on screen from the one asked for after the close.
    const auto shown = service().interstitialView;

    const std::uint64_t frames = runtime.clock().frameCount();
    // 60 turns of 1/60 s are one second, well inside the 5 s before the ad closes itself.
    EXPECT_EQ(loop(60), 0) << "the game stands still behind the ad";
    EXPECT_EQ(runtime.clock().frameCount(), frames);
    // 300 turns are 5 s on top of the second already spent, so the close falls within them and the
    // game runs again for the rest.
    loop(5 * 60);
    EXPECT_FALSE(network->covering()) << "a headless ad closes itself after 5 s";
    EXPECT_EQ(probe->heard, (std::vector<bool>{false, true}));
    loop(60);
    EXPECT_NE(service().interstitialView, shown) << "the close asked for a fresh ad";
    EXPECT_TRUE(service().interstitialView->isLoaded());
    EXPECT_FALSE(network->covering()) << "the fresh one waits for the next show";
}

TEST_F(WindowedAdsTest, ThePlayerClosesTheAdWithItsButtonAndARewardComesFirst) {
    service().ShowRewardedVideo();
    loop(120);
    ASSERT_TRUE(network->covering());
    EXPECT_FALSE(overlay.closeButton()) << "the countdown runs first";
    screenshot("rewarded-countdown");
    // One turn at a time, to stop on the very turn the reward is earned. The loop also ends if the
    // ad goes away, and the assertion after it then fails.
    while (network->covering() && !network->rewardEarned())
        loop(1);
    ASSERT_TRUE(overlay.closeButton());
    screenshot("rewarded-earned");
    loop(60);
    EXPECT_TRUE(network->covering()) << "it stays until the player closes it";
    // With `polls` at 300 the press comes on read 301, in the `loop(1)` below, and the release on
    // read 302, in the direct poll after it.
    hand.press(polls + 1, *overlay.closeButton()).release(polls + 2);
    loop(1);
    EXPECT_FALSE(network->covering());
    engine::InputState afterClose;
    // Polled by hand instead of through the loop, to see the very input the game would be given.
    overlay.poll(afterClose);
    ++polls;
    EXPECT_FALSE(afterClose.released) << "the release of the close press is the ad's";
}

TEST_F(WindowedAdsTest, TheBotClosesAFullScreenAdAMomentAfterItAppears) {
    overlay.letBotClose(true);
    service().ShowInterstitial();
    loop(120);
    ASSERT_TRUE(network->covering());
    // The ad came up somewhere within the 120 turns, so its age is turned into frames. At 0.5 s
    // that is 30: 27 more turns make 57 frames, just short of a second, and 5 more make 62, just
    // past it.
    const int shownFrames = static_cast<int>(network->coveringSeconds() * 60);
    loop(60 - shownFrames - 3);
    EXPECT_TRUE(network->covering()) << "a second is not up yet";
    loop(5);
    EXPECT_FALSE(network->covering());
}

TEST_F(DesktopAdsTest, APressOnTheBannerNeverReachesTheGame) {
    service();
    loop(120);
    ASSERT_FALSE(network->banners().empty());
    screenshot("banner");
    engine::InputState seen;
    // Three reads: a press on the banner's strip at the bottom, its release, then a press well
    // above it, as y counts up from the bottom edge.
    hand.press(polls + 1, {640, 10}).release(polls + 2).press(polls + 3, {640, 400});
    for (int i = 0; i < 2; ++i) {
        overlay.poll(seen);
        ++polls;
        EXPECT_FALSE(seen.pressed || seen.held || seen.released);
    }
    engine::InputState above;
    overlay.poll(above);
    EXPECT_TRUE(above.pressed) << "above the banner the game has the pointer";
}

// A phone's notch and rounded corners are kept clear of as the banner is: the deeper of the two at the
// bottom.
TEST_F(DesktopAdsTest, TheGameKeepsClearOfThePhonesEdgesAndOfTheBannerWhicheverIsDeeper) {
    overlay.setDeviceInsets({.left = 30, .right = 24, .top = 0, .bottom = 12});
    // One turn lets the insets reach the runtime.
    loop(1);
    EXPECT_EQ(runtime.screenInsets().left, 30);
    EXPECT_EQ(runtime.screenInsets().right, 24);
    EXPECT_EQ(runtime.screenInsets().bottom, 12) << "no banner yet";
    service();
    loop(120);
    ASSERT_FALSE(network->banners().empty());
    EXPECT_EQ(runtime.screenInsets().left, 30);
    EXPECT_GT(runtime.screenInsets().bottom, 12) << "the banner's strip is deeper than the phone's edge";
}

TEST_F(DesktopAdsTest, AFullScreenAdDrawsOverTheWholeGame) {
    service().ShowInterstitial();
    loop(120);
    ASSERT_TRUE(network->covering());
    screenshot("interstitial");
}

TEST_F(WindowedAdsTest, EscapeClosesAnAdAsItsCloseButtonDoesAndOnlyWhenThatCould) {
    service().ShowRewardedVideo();
    loop(120);
    ASSERT_TRUE(network->covering());
    ASSERT_FALSE(overlay.closeButton());
    // The next read carries the Escape, while the countdown still runs.
    hand.pressEscape(polls + 1);
    loop(1);
    EXPECT_TRUE(network->covering()) << "no escape from the countdown, as there is no button yet";
    while (network->covering() && !network->rewardEarned())
        loop(1);
    hand.pressEscape(polls + 1);
    loop(1);
    EXPECT_FALSE(network->covering());

    service().ShowInterstitial();
    loop(120);
    ASSERT_TRUE(network->covering());
    EXPECT_EQ(network->covering()->format(), platform::AdFormat::Interstitial);
    hand.pressEscape(polls + 1);
    loop(1);
    EXPECT_FALSE(network->covering());
    // Two turns of the running game give an Escape that slipped through time to act on the menu.
    loop(2);
    EXPECT_EQ(runtime.activeSceneName(), "Menu") << "the Escape was the ad's, not the menu's";
}
