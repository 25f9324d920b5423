/*
 * Counts late frames in short runs, stepping down as soon as a run has too many and up only after
 * enough calm ones in a row.
 */
#include "engine/render/DrawingScale.h"

#include <algorithm>

namespace engine {

bool DrawingScale::frameBegan(double intervalMs) {
    if (intervalMs > pauseMs)
        return false;
    ++seen;
    if (intervalMs > lateMs)
        ++late;
    if (late >= tooLate && step + 1 < steps.size()) {
        if (trying)
            wait = std::min(wait * 2, longestWait);
        change(1);
        return true;
    }
    if (seen < judged)
        return false;
    const bool calm = late <= calmLate;
    if (calm && trying)
        wait = firstWait;
    trying = false;
    // One run that is not calm restarts the count, so a wait of 240 takes eight calm runs of 30.
    calmFrames = calm ? calmFrames + seen : 0;
    seen = 0;
    late = 0;
    if (calmFrames < wait || step == 0)
        return false;
    change(-1);
    // Set after change(), which clears it.
    trying = true;
    return true;
}

void DrawingScale::change(int by) {
    step = static_cast<std::size_t>(static_cast<int>(step) + by);
    seen = 0;
    late = 0;
    calmFrames = 0;
    trying = false;
}

} // namespace engine
