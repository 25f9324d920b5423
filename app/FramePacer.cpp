#include "FramePacer.h"

#include <algorithm>

namespace {
// A present that waits for the screen fills most of a refresh period; three quarters leaves room for a
// screen whose rate is not quite what it reports.
constexpr double waitingShare = 0.75;
} // namespace

FramePacer::FramePacer(double refreshHz, bool asked)
    : refreshPeriod(1.0 / (refreshHz > 0 ? refreshHz : capHz)), vsyncAsked(asked) {}

bool FramePacer::vsyncInEffect() const {
    if (!vsyncAsked || seen < window)
        return false;
    std::array<double, window> sorted = recent;
    std::nth_element(sorted.begin(), sorted.begin() + window / 2, sorted.end());
    return sorted[window / 2] >= waitingShare * refreshPeriod;
}

double FramePacer::sleepAfter(double busySeconds, bool stillWorld) {
    recent[seen % window] = busySeconds;
    ++seen;
    if (stillWorld)
        return std::max(0.0, 1.0 / stillHz - busySeconds);
    if (vsyncInEffect())
        return 0;
    return std::max(0.0, 1.0 / capHz - busySeconds);
}
