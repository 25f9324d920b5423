#include "engine/Log.h"

#include <gtest/gtest.h>

TEST(Log, CaptureSeesEveryLineUntilItEnds) {
    {
        engine::LogCapture capture;
        engine::log("whosTurn: Player");
        engine::log("second");
        EXPECT_EQ(capture.text(), "whosTurn: Player\nsecond\n");
    }
    testing::internal::CaptureStdout();
    engine::log("after");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "after\n");
}
