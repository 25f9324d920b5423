#pragma once

#include <cstdint>

namespace engine {

// The seedable source behind every random draw of the game: the current runtime's, seeded from the system
// until seed() is called.
class Random {
public:
    static void seed(std::uint64_t seed);
    // Each integer from `min` to `max` inclusive equally likely.
    static int range(int min, int max);
    // A real in the closed range [min, max].
    static float range(float min, float max);
    // A real in [0, 1].
    static float value();
};

} // namespace engine
