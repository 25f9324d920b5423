/*
 * Checks the pause of a running duel from click to resume, restart or menu. A pause closes the
 * input and mutes at once but stops time only later, and a resume restores time at once but opens
 * the input only later. The tests click inside and after those two delays, to catch a delayed step
 * that outlives the click that cancelled it.
 */
#include "DuelFixture.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "game/match/MatchState.h"
#include "game/match/PauseManager.h"

class PauseTest : public DuelTest {
protected:
    void SetUp() override { startDuel(); }
    // One frame, then the time as the game sees it.
    void seconds(double s) { run(static_cast<int>(s * 60 + 0.5)); }
    PauseManager& pause() { return *object("Canvas/PauseButton").getComponent<PauseManager>(); }
};

TEST_F(PauseTest, APauseMutesAndBlocksAtOnceAndFreezesSevenTenthsOfASecondLater) {
    click("Canvas/PauseButton");
    EXPECT_TRUE(match::state(runtime).isGamePaused);
    EXPECT_FALSE(match::state(runtime).enableInput);
    EXPECT_EQ(engine::AudioListener::volume(), 0);
    EXPECT_TRUE(object("Canvas/PausePanel").activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the game moves on for a moment";
    // 45 frames, just past the 42 that seven tenths of a second take.
    seconds(0.75);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    const float frozenAt = engine::Time::timeSinceLevelLoad();
    seconds(1);
    EXPECT_EQ(engine::Time::timeSinceLevelLoad(), frozenAt);

    click("Canvas/PausePanel/Card/ResumeButton");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_FALSE(object("Canvas/PausePanel").activeSelf());
    EXPECT_FALSE(match::state(runtime).enableInput) << "input opens a quarter second after the resume";
    seconds(0.3);
    EXPECT_TRUE(match::state(runtime).enableInput);
    pullAndRelease({-2, -2});
    EXPECT_NE(runtime.find("PlayerProjectile"), nullptr) << "the player can aim again";
}

TEST_F(PauseTest, AResumeBeforeTheFreezeNeverLeavesTheMatchFrozen) {
    click("Canvas/PauseButton");
    // 18 frames, well before the freeze is due; the two seconds after the resume run past the
    // moment it would have come.
    seconds(0.3);
    click("Canvas/PausePanel/Card/ResumeButton");
    seconds(2);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(match::state(runtime).enableInput);
}

TEST_F(PauseTest, ASecondPauseWhileFrozenStillResumesAtTheSavedScale) {
    click("Canvas/PauseButton");
    seconds(1);
    ASSERT_EQ(engine::Time::timeScale(), 0);
    // Time stands at 0 here, so a pause that saved the scale again would make the resume restore
    // 0.
    pause().PauseGame();
    click("Canvas/PausePanel/Card/ResumeButton");
    seconds(2);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PauseTest, APauseSoonAfterAResumeKeepsTheInputClosed) {
    click("Canvas/PauseButton");
    seconds(1);
    click("Canvas/PausePanel/Card/ResumeButton");
    click("Canvas/PauseButton");
    // Half a second is past the quarter second of the reopening but short of the new freeze, so
    // game time still runs and a leftover reopening would show.
    seconds(0.5);
    EXPECT_FALSE(match::state(runtime).enableInput) << "the resume's reopening outlived the new pause";
}

TEST_F(PauseTest, RestartReloadsTheMatchWithTimeAndSoundBack) {
    // A count other than 0, so that the 0 read after the restart proves a fresh match.
    match::state(runtime).playerArrowShot = 3;
    click("Canvas/PauseButton");
    seconds(1);
    click("Canvas/PausePanel/Card/RestartButton");
    run(1);
    EXPECT_EQ(runtime.activeSceneName(), "Game");
    EXPECT_EQ(match::state(runtime).playerArrowShot, 0);
    EXPECT_FALSE(match::state(runtime).gameIsStarted);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_FALSE(match::state(runtime).isGamePaused);
}

TEST_F(PauseTest, TheMenuButtonLeavesForTheMenuWithTimeAndSoundBack) {
    click("Canvas/PauseButton");
    // Long enough for the freeze, so the button has a stopped clock to set going again.
    seconds(1);
    click("Canvas/PausePanel/Card/MenuButton");
    run(1);
    EXPECT_EQ(runtime.activeSceneName(), "Menu");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine::AudioListener::volume(), 1);
}
