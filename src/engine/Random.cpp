#include "engine/Random.h"

#include "engine/Runtime.h"

#include <utility>

namespace engine {

namespace {

Random::Generator& generator() { return Runtime::current().randomEngine(); }

// A whole number below `span` (1 or more), each equally likely: words from the short last stretch of the
// generator's range, which would favour the low numbers, are drawn again.
std::uint64_t below(Random::Generator& generator, std::uint64_t span) {
    const std::uint64_t tooLow = (0 - span) % span;
    for (;;)
        if (const std::uint64_t word = generator(); word >= tooLow)
            return word % span;
}

// The top 24 bits of a word, as many as a float holds exactly.
std::uint64_t top24(Random::Generator& generator) { return generator() >> 40; }

constexpr float top24Count = 16777216.0f;

} // namespace

void Random::seed(std::uint64_t seed) { generator().seed(seed); }

int Random::range(int min, int max) { return range(generator(), min, max); }

float Random::range(float min, float max) { return range(generator(), min, max); }

float Random::value() { return range(0.0f, 1.0f); }

int Random::range(Generator& generator, int min, int max) {
    if (min > max)
        std::swap(min, max);
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(below(generator, span)));
}

float Random::range(Generator& generator, float min, float max) {
    if (min > max)
        std::swap(min, max);
    // Over 2^24 - 1 steps, so both ends are possible draws.
    const float share = static_cast<float>(top24(generator)) / (top24Count - 1);
    const float drawn = min + (max - min) * share;
    return drawn > max ? max : drawn;
}

float Random::normal(Generator& generator, float mean, float spread) {
    float sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += static_cast<float>(top24(generator)) / top24Count;
    return mean + (sum - 6) * spread;
}

} // namespace engine
