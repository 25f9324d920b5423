#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// The runtime's clock. All values are seconds. Scaled values are the real ones times `timeScale`;
// a time scale of 0 stands scaled time, scaled waits and physics still.
class Clock {
public:
    // The longest frame the game ever sees: a stalled frame is cut to this so nothing jumps.
    static constexpr double maximumDeltaTime = 1.0 / 3.0;

    // Starts a frame that took `realSeconds` (capped), advancing every clock and the physics budget. The
    // budget holds at most maximumDeltaTime of scaled time, whatever the time scale.
    void beginFrame(double realSeconds);
    // Takes one physics step from the budget if a whole step is left in it.
    bool takePhysicsStep();
    // The time since the scene was loaded starts again at 0, and so does the physics budget, so a scene's
    // steps fall on the same frames whatever the scene before it left over.
    void sceneLoaded() {
        sinceLoad = 0;
        physicsBudget = 0;
    }

    // Whether scaled time has come to `moment`, forgiving the rounding of waits given in float seconds.
    bool reached(double moment) const { return scaledTime + 1e-6 >= moment; }

    float deltaTime() const { return static_cast<float>(scaledDelta); }
    float unscaledDeltaTime() const { return static_cast<float>(realDelta); }
    double time() const { return scaledTime; }
    float timeSinceLevelLoad() const { return static_cast<float>(sinceLoad); }
    double realtimeSinceStartup() const { return realTime; }
    std::uint64_t frameCount() const { return frames; }

    // A hit-stop: for the next `realSeconds` of real time scaled time stands still (waits, physics and
    // scaled motion with it) while the time scale keeps its value, so a pause meanwhile is not undone.
    // A second hold while one runs keeps the longer of the two.
    void hold(double realSeconds) { heldFor = std::max(heldFor, realSeconds); }
    bool holding() const { return heldFor > 0; }

    float timeScale() const { return scale; }
    void setTimeScale(float value) { scale = value < 0 ? 0 : value; }
    float fixedDeltaTime() const { return static_cast<float>(physicsStep); }
    void setFixedDeltaTime(float seconds);

private:
    double scaledDelta = 0;
    double realDelta = 0;
    double scaledTime = 0;
    double sinceLoad = 0;
    double realTime = 0;
    double physicsBudget = 0;
    double physicsStep = 0.02;
    float scale = 1;
    double heldFor = 0;
    std::uint64_t frames = 0;
};

} // namespace engine
