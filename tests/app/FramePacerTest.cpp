/*
 * Checks how long the frame loop is told to sleep after each frame. The tests feed FramePacer a
 * run of busy times, from which it judges whether presenting really waits for the screen, so the
 * order and number of calls matter.
 */
#include "FramePacer.h"

#include <gtest/gtest.h>

// A still menu presents in a millisecond where vsync does not hold, and the loop would spin a core.
TEST(FramePacer, SleepsOutA60HzFrameUnlessPresentingWaitsForTheScreen) {
    struct Case {
        const char* what;
        double refreshHz;
        bool vsyncAsked;
        // Time spent on the frame, presenting included: near a whole refresh (0.0166 of 0.01667 s)
        // means vsync waited, while 0.001 means it did not.
        double busySeconds;
        double sleep;
    } cases[] = {
        {"vsync asked and honoured at 60 Hz", 60, true, 0.0166, 0},
        {"vsync honoured at 144 Hz keeps its rate", 144, true, 0.0069, 0},
        {"vsync asked but not honoured", 60, true, 0.001, 1.0 / 60 - 0.001},
        {"no vsync: a software renderer", 60, false, 0.002, 1.0 / 60 - 0.002},
        {"no vsync at 144 Hz is still capped at 60", 144, false, 0.001, 1.0 / 60 - 0.001},
        {"an unknown rate counts as 60", 0, true, 0.0165, 0},
        {"a frame slower than the cap sleeps not at all", 60, false, 0.03, 0},
    };
    for (const Case& c : cases) {
        FramePacer pacer{c.refreshHz, c.vsyncAsked};
        double last = -1;
        // Only the last answer is checked, after 30 equal frames have given the pacer time to
        // settle.
        for (int frame = 0; frame < 30; ++frame)
            last = pacer.sleepAfter(c.busySeconds);
        EXPECT_NEAR(last, c.sleep, 1e-9) << c.what;
    }
}

TEST(FramePacer, ALapseOfVsyncIsCaughtAndItsReturnTrusted) {
    FramePacer pacer{60, true};
    for (int frame = 0; frame < 30; ++frame)
        pacer.sleepAfter(0.0166);
    ASSERT_TRUE(pacer.vsyncInEffect());
    // The window moved to a screen, or a compositor, that does not wait.
    double slept = 0;
    for (int frame = 0; frame < 30; ++frame)
        slept = pacer.sleepAfter(0.001);
    EXPECT_FALSE(pacer.vsyncInEffect());
    // With vsync lapsed the cap applies: 1/60 - 0.001 is about 0.0157 s.
    EXPECT_GT(slept, 0.015);
    for (int frame = 0; frame < 30; ++frame)
        slept = pacer.sleepAfter(0.0166);
    // Exactly 0: the cap alone would still ask for about 0.00007 s.
    EXPECT_EQ(slept, 0);
}

TEST(FramePacer, AStillWorldIsDrawnAFewTimesASecondEvenWithVsync) {
    FramePacer pacer{60, true};
    for (int frame = 0; frame < 30; ++frame)
        pacer.sleepAfter(0.0166);
    // Stillness overrides the vsync that is in effect here, and the time already spent comes off
    // the longer frame.
    EXPECT_NEAR(pacer.sleepAfter(0.0166, true), 1.0 / FramePacer::stillHz - 0.0166, 1e-9);
    EXPECT_EQ(pacer.sleepAfter(0.0166, false), 0) << "moving again, vsync paces it";
}
