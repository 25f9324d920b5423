#include "engine/render/DrawingScale.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::DrawingScale;

// A screen that shows 60 frames a second at or below `keepsUpAt` and 30 above it.
struct Screen {
    float keepsUpAt;
    double intervalAt(float scale) const { return scale <= keepsUpAt + 1e-4f ? 1000.0 / 60 : 1000.0 / 30; }
};

struct Played {
    std::vector<int> raisedAt;
    int lateFrames = 0;
    float last = 1;
};

Played play(DrawingScale& drawing, const Screen& screen, int frames) {
    Played run;
    for (int frame = 0; frame < frames; ++frame) {
        const float before = drawing.scale();
        const double interval = screen.intervalAt(before);
        run.lateFrames += interval > DrawingScale::lateMs;
        if (drawing.frameBegan(interval) && drawing.scale() > before)
            run.raisedAt.push_back(frame);
    }
    run.last = drawing.scale();
    return run;
}

TEST(DrawingScaleTest, SettlesAtTheHighestScaleTheScreenKeepsUpWith) {
    for (const float keepsUpAt : {1.0f, 0.72f, 0.5f, 0.3f}) {
        SCOPED_TRACE(keepsUpAt);
        DrawingScale drawing;
        // About ten minutes at 60 frames a second.
        const Played run = play(drawing, Screen{keepsUpAt}, 36000);
        EXPECT_EQ(run.last, std::max(keepsUpAt, DrawingScale::steps.back()));
        if (keepsUpAt >= DrawingScale::steps.back()) {
            // The tries of a step higher come ever more rarely and cost few late frames.
            EXPECT_LT(run.lateFrames, 36000 / 100);
            for (std::size_t i = 2; i < run.raisedAt.size(); ++i)
                EXPECT_GE(
                    run.raisedAt[i] - run.raisedAt[i - 1],
                    std::min(2 * (run.raisedAt[i - 1] - run.raisedAt[i - 2]), DrawingScale::longestWait) -
                        90);
        }
    }
}

TEST(DrawingScaleTest, ComesBackUpWhenTheScreenHasRoomAgain) {
    DrawingScale drawing;
    play(drawing, Screen{0.5f}, 3000);
    ASSERT_EQ(drawing.scale(), 0.5f);
    const Played freed = play(drawing, Screen{1.0f}, 60 * 60 * 3);
    EXPECT_EQ(freed.last, 1.0f);
}

TEST(DrawingScaleTest, AHitchOrAFewLateFramesKeepTheScale) {
    DrawingScale drawing;
    for (int frame = 0; frame < 3000; ++frame) {
        // A scene loading, and one late frame in every twenty.
        const double interval = frame == 500 ? 900 : frame % 20 == 0 ? 34 : 1000.0 / 60;
        EXPECT_FALSE(drawing.frameBegan(interval)) << frame;
    }
    EXPECT_EQ(drawing.scale(), 1.0f);
}

} // namespace
