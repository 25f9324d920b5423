/*
 * Draws every number from the current Runtime's one engine, so each draw shifts the ones after it,
 * and reseeding restarts the sequence for all callers.
 */
#include "engine/Random.h"

#include "engine/Runtime.h"

#include <cmath>
#include <limits>
#include <random>
#include <utility>

namespace engine {

namespace {
std::mt19937_64& generator() { return Runtime::current().randomEngine(); }
} // namespace

void Random::seed(std::uint64_t seed) { generator().seed(seed); }

int Random::range(int min, int max) {
    if (min > max)
        std::swap(min, max);
    // Both ends can be drawn, and equal bounds give that value.
    return std::uniform_int_distribution<int>{min, max}(generator());
}

float Random::range(float min, float max) {
    if (min > max)
        std::swap(min, max);
    // The distribution is half-open; nudging the top makes `max` itself a possible draw.
    const float top = std::nextafter(max, std::numeric_limits<float>::max());
    const float drawn = std::uniform_real_distribution<float>{min, top}(generator());
    // Rounding inside the distribution may return `top` itself, which lies just above max.
    return drawn > max ? max : drawn;
}

float Random::value() { return range(0.0f, 1.0f); }

} // namespace engine
