#include "engine/Clock.h"

#include <algorithm>

namespace engine {

void Clock::beginFrame(double realSeconds) {
    realDelta = std::clamp(realSeconds, 0.0, maximumDeltaTime);
    const double held = std::min(heldFor, realDelta);
    heldFor -= held;
    scaledDelta = (realDelta - held) * scale;
    realTime += realDelta;
    scaledTime += scaledDelta;
    sinceLoad += scaledDelta;
    // After the time scale: a fast-forwarded stall must not queue seconds of steps into one frame.
    physicsBudget = std::min(physicsBudget + scaledDelta, maximumDeltaTime);
    ++frames;
}

bool Clock::takePhysicsStep() {
    // A hair of tolerance so 1/60 s holds the steps it should despite rounding.
    if (physicsBudget + 1e-9 < physicsStep)
        return false;
    physicsBudget -= physicsStep;
    return true;
}

void Clock::setFixedDeltaTime(float seconds) { physicsStep = std::max(1e-4, static_cast<double>(seconds)); }

} // namespace engine
