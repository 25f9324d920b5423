/*
 * Plays sessions from the boot scene through the menu into a duel or a bird hunt, and checks the
 * coins, the result texts and when the match may be paused. Each test clicks its way on and waits
 * with a limit in frames, so a scene that never comes fails the test instead of hanging it. A
 * click stores the mode first and the scene opens some frames later, which is why a wait follows
 * it.
 */
#include "FrontendFixture.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/match/GameController.h"
#include "game/match/MatchState.h"
#include "game/match/PauseManager.h"

#include <string>

namespace {

// The game from its first scene on, as a player goes through it.
class WholeGame : public FrontendTest {
protected:
    WholeGame() { runtime.loadSceneNow(runtime.buildScenes().front()); }

    // Runs frames until the scene is `name`, at most `seconds` of game time; whether it got there.
    bool runUntilScene(const std::string& name, float seconds) {
        // Seconds are counted as 60 frames each, so 0.2 allows 12 frames. The name is tested
        // before each frame, so nothing runs when the scene is already there.
        for (int frame = 0; frame < seconds * 60 && runtime.activeSceneName() != name; ++frame)
            run(1);
        return runtime.activeSceneName() == name;
    }
    // `holds` is asked before each frame and once more at the end, so it must not change anything.
    bool runUntil(const std::function<bool()>& holds, float seconds) {
        for (int frame = 0; frame < seconds * 60 && !holds(); ++frame)
            run(1);
        return holds();
    }
    std::string coinLabel() const {
        return runtime.find("Canvas/CoinPanel/CoinLabel")->getComponent<engine::ui::Text>()->text;
    }
    bool shows(const std::string& text) const {
        for (const auto& [object, shown] : drawers->ui.visibleTexts())
            if (shown == text)
                return true;
        return false;
    }
    bool pausePanelShown() const { return runtime.find("Canvas/PausePanel")->activeInHierarchy(); }
};

} // namespace

TEST_F(WholeGame, BootMenuADuelWonAndBackTheCoinTotalGrowsByThePrize) {
    EXPECT_EQ(runtime.activeSceneName(), "Boot");
    ASSERT_TRUE(runUntilScene("Menu", 3.1f));
    EXPECT_EQ(coinLabel(), "Coins: 0");

    click("ComputerBTN");
    EXPECT_EQ(settings.getInt("GAMEMODE"), 1);
    ASSERT_TRUE(runUntilScene("Game", 0.2f)) << "the duel opens once the tap has been heard";
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).gameIsStarted; }, 15));
    EXPECT_EQ(runtime.activeSceneName(), "Game") << "the stored mode fits the scene, so it stays";

    // A win without a shot inside half a minute: 200 for the win, 150 for the shots, 250 for the time.
    runtime.findWithTag("GameController")->getComponent<GameController>()->GameWin();
    ASSERT_TRUE(runUntil([this] { return shows("You have Won the game!"); }, 3));
    // The total started at 0, so the stored sum is the prize itself: 200 + 150 + 250 = 600.
    EXPECT_EQ(settings.getInt("PlayerCoins"), 600);

    click("Canvas/ResultPanel/Card/PlayButton");
    ASSERT_TRUE(runUntilScene("Menu", 2));
    EXPECT_EQ(coinLabel(), "Coins: 600");
}

TEST_F(WholeGame, TheHuntRunsOutAndAsksAboutIt) {
    ASSERT_TRUE(runUntilScene("Menu", 3.1f));
    click("HuntingBTN");
    EXPECT_EQ(settings.getInt("GAMEMODE"), 2);
    ASSERT_TRUE(runUntilScene("BirdHunt", 0.2f));
    // The hunt lasts 60 s and its panel follows about a second later, so 65 leaves room for both.
    ASSERT_TRUE(runUntil([this] { return shows("Did you have a good hunt?"); }, 65));
    EXPECT_EQ(runtime.activeSceneName(), "BirdHunt");
}

TEST_F(WholeGame, EscapeOpensAndClosesThePausePanelAndLeavingTheWindowPausesTheMatch) {
    ASSERT_TRUE(runUntilScene("Menu", 3.1f));
    click("ComputerBTN");
    ASSERT_TRUE(runUntilScene("Game", 0.2f));
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).gameIsStarted; }, 15));

    pointer.pressEscape(runtime.clock().frameCount() + 1);
    run(1);
    EXPECT_TRUE(pausePanelShown());
    EXPECT_TRUE(match::state(runtime).isGamePaused);
    // The freeze is read after 60 frames, not at once, while resuming is expected to restore the
    // scale within one frame.
    run(60);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the game freezes behind the panel";

    pointer.pressEscape(runtime.clock().frameCount() + 1);
    run(1);
    EXPECT_FALSE(pausePanelShown());
    EXPECT_EQ(engine::Time::timeScale(), 1);

    // The choice of the mode brought a full-screen ad up, which takes the focus without the player leaving.
    ASSERT_NE(ads->covering(), nullptr);
    runtime.applicationFocus(false);
    EXPECT_FALSE(pausePanelShown());
    ads->close(ads->covering());
    run(2);
    // Focus comes back and goes again with no frame between: with the ad closed, the loss alone
    // must bring the panel up at once.
    runtime.applicationFocus(true);
    runtime.applicationFocus(false);
    EXPECT_TRUE(pausePanelShown());
    runtime.applicationFocus(true);
    run(30);
    EXPECT_TRUE(pausePanelShown()) << "coming back, the player resumes when ready";

    click("Canvas/PausePanel/Card/ResumeButton");
    EXPECT_FALSE(pausePanelShown());
}

TEST_F(WholeGame, OnceTheMatchIsOverNeitherEscapeNorFocusPausesIt) {
    ASSERT_TRUE(runUntilScene("Menu", 3.1f));
    click("ComputerBTN");
    ASSERT_TRUE(runUntilScene("Game", 0.2f));
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).gameIsStarted; }, 15));
    runtime.findWithTag("GameController")->getComponent<GameController>()->GameWin();
    ASSERT_TRUE(runUntil([this] { return shows("You have Won the game!"); }, 3));

    pointer.pressEscape(runtime.clock().frameCount() + 1);
    run(1);
    // One look after both events is enough: a panel opened by Escape would still be up once the
    // focus is lost.
    runtime.applicationFocus(false);
    EXPECT_FALSE(pausePanelShown());
    EXPECT_FALSE(match::state(runtime).isGamePaused);
}
