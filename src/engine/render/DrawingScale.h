#pragma once

#include <array>

namespace engine {

// How much of the screen's resolution a page draws at: a step lower when frames come late, a step higher
// again after a while of frames on time. A raise that brings late frames back is undone, and the next try
// waits twice as long (up to a minute), so a screen that cannot keep up is not made to stutter again and
// again. Fed the time between the starts of consecutive frames.
class DrawingScale {
public:
    // The shares of each side's pixels drawn, highest first.
    static constexpr std::array<float, 5> steps{1.0f, 0.85f, 0.72f, 0.6f, 0.5f};
    // Frames are judged in runs of this many.
    static constexpr int judged = 30;
    // Later than this a frame is late: a quarter of a frame behind at 60 a second.
    static constexpr double lateMs = 21;
    // A run with this many late frames is too slow; one with at most `calmLate` is on time.
    static constexpr int tooLate = 4;
    static constexpr int calmLate = 1;
    // Frames on time before the first try of a step higher, and the most ever waited.
    static constexpr int firstWait = 240;
    static constexpr int longestWait = 3600;
    // Gaps longer than this are a hidden page or a scene loading, not drawing.
    static constexpr double pauseMs = 250;

    // A frame began `intervalMs` after the one before; true when the scale changed.
    bool frameBegan(double intervalMs);
    float scale() const { return steps[step]; }

private:
    void change(int by);

    std::size_t step = 0;
    int seen = 0;
    int late = 0;
    int calmFrames = 0;
    int wait = firstWait;
    // The last change was a step higher, not yet judged.
    bool trying = false;
};

} // namespace engine
