#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The seedable source behind every random draw of the game: the current runtime's, seeded from the system
// until seed() is called. The draws are made here from the generator's raw 64-bit words rather than by the
// standard library's distributions, whose results differ from one library to the next: a seed gives the
// same match on the desktop, in the browser and on the server.
class Random {
public:
    using Generator = std::mt19937_64;

    static void seed(std::uint64_t seed);
    // Each integer from `min` to `max` inclusive equally likely.
    static int range(int min, int max);
    // A real in the closed range [min, max].
    static float range(float min, float max);
    // A real in [0, 1].
    static float value();

    // The same draws from a generator of one's own (a bot's, a synth's noise).
    static int range(Generator& generator, int min, int max);
    static float range(Generator& generator, float min, float max);
    // Close to a normal draw: the sum of twelve even draws, so it needs no maths library that could round
    // differently elsewhere; never further than six spreads from the mean.
    static float normal(Generator& generator, float mean, float spread);
};

} // namespace engine
