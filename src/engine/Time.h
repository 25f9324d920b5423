#pragma once

#include <cstdint>

namespace engine {

// The current runtime's clock, for component code. Seconds throughout; scaled values stand still while
// the time scale is 0.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float timeSinceLevelLoad();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static std::uint64_t frameCount();
};

} // namespace engine
