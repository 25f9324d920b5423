/*
 * Loads the bird hunt scene with a fresh clock for each test, steps it by a fixed number of frames
 * or until the match state reports the finish, then reads the timer text, result panel and stored
 * settings. Frames last 1/60 s unless a test passes a longer delta.
 */
#include "DuelFixture.h"
#include "game/match/MatchState.h"

// The match controller's countdown, which ends the bird hunt.
class CountdownTest : public DuelTest {
protected:
    void loadHunt() {
        settings.setInt("GAMEMODE", 2);
        runtime.loadSceneNow("BirdHunt");
    }
    std::string shown() { return textOf("Canvas/Hud/Timer/Time"); }
    bool over() { return object("Canvas/ResultPanel").activeSelf(); }
};

TEST_F(CountdownTest, TheMinuteCountsDownAndEndsTheHuntAtZero) {
    settings.setInt("BirdHuntBestScore", 4);
    loadHunt();
    // The display rounds up: after 0.5 s the 59.5 s left still read 01 : 00, and after 1.5 s the
    // 58.5 s left read 00 : 59.
    run(30);
    EXPECT_EQ(shown(), "01 : 00");
    run(60);
    EXPECT_EQ(shown(), "00 : 59");
    match::state(runtime).birdsHit = 4;
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).gameIsFinished; }, 60 * 60));
    EXPECT_GE(runtime.clock().timeSinceLevelLoad(), 60.0f);
    // Half a frame of slack absorbs rounding, so the finish must come on the first frame at or
    // past 60 s.
    EXPECT_LT(runtime.clock().timeSinceLevelLoad(), 60.0f + 1.5f / 60);
    EXPECT_EQ(shown(), "00 : 00");
    run(70);
    ASSERT_TRUE(over());
    EXPECT_EQ(textOf("Canvas/ResultPanel/Card/Title/Sentence"), "Did you have a good hunt?");
    EXPECT_EQ(textOf("Canvas/ResultPanel/Card/Stats/BirdHits"), "Birds Hit: 4");
    EXPECT_EQ(textOf("Canvas/ResultPanel/Card/Stats/BestScore"), "Best Score: 4")
        << "a tie keeps the stored best";
    EXPECT_EQ(textOf("Canvas/ResultPanel/Card/Prize/PrizeLine"), "Prize Coins: 400");
    EXPECT_EQ(settings.getInt("PlayerCoins"), 400);
}

// Frames as long as the clock allows still stop the clock at zero, never below it.
TEST_F(CountdownTest, LongFramesEndTheHuntWithTheClockAtZero) {
    loadHunt();
    // 200 frames of 1/3 s cover about 66.7 s, enough to pass the minute.
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).gameIsFinished; }, 200, 1.0 / 3));
    EXPECT_EQ(shown(), "00 : 00");
    run(6, 1.0 / 3);
    EXPECT_TRUE(over());
    EXPECT_EQ(shown(), "00 : 00");
}

TEST_F(CountdownTest, BonusSecondsShowAtTheNextUpdate) {
    loadHunt();
    // At 50.5 s, 9.5 s remain and show as 10.
    run(50 * 60 + 30);
    EXPECT_EQ(shown(), "00 : 10");
    GameController::addBonusTime(runtime);
    run(1);
    EXPECT_EQ(shown(), "00 : 13");
}
