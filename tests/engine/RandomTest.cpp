#include "engine/Random.h"

#include "RuntimeFixture.h"

#include <array>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>

using engine::Random;

namespace {

// The draws a seed must give on every build (a library whose own distributions differ would give others):
// five dice, three reals in [0, 1] and one near-normal draw, in that order from a fresh generator.
struct PinnedDraws {
    std::uint64_t seed;
    std::array<int, 5> dice;
    std::array<float, 3> reals;
    float normal;
};

constexpr PinnedDraws pinned[] = {
    {1ULL, {3, 1, 1, 1, 1}, {0.911358058f, 0.47075215f, 0.0744249895f}, -0.62992382f},
    {42ULL, {1, 3, 5, 1, 6}, {0.0940682963f, 0.574570358f, 0.372887701f}, -0.391377449f},
    {2027ULL, {3, 1, 6, 4, 2}, {0.073104091f, 0.0614119805f, 0.412538618f}, 0.56618309f},
    {3735928559ULL, {4, 4, 5, 5, 3}, {0.745145202f, 0.144364908f, 0.974337876f}, 0.534108162f},
    {18446744073709551557ULL, {5, 4, 6, 3, 6}, {0.849479496f, 0.603149474f, 0.291716963f}, 0.757647038f},
};

} // namespace

TEST(RandomTest, aSeedGivesTheSameDrawsOnEveryBuild) {
    for (const PinnedDraws& row : pinned) {
        SCOPED_TRACE("seed " + std::to_string(row.seed));
        Random::Generator generator{row.seed};
        for (const int face : row.dice)
            EXPECT_EQ(Random::range(generator, 1, 6), face);
        for (const float real : row.reals)
            EXPECT_EQ(Random::range(generator, 0.0f, 1.0f), real);
        EXPECT_EQ(Random::normal(generator, 0, 1), row.normal);
    }
}

TEST_F(RuntimeTest, theRuntimesDrawsFollowItsSeedAsAGeneratorOfOnesOwnDoes) {
    Random::seed(pinned[0].seed);
    for (const int face : pinned[0].dice)
        EXPECT_EQ(Random::range(6, 1), face);
    EXPECT_EQ(Random::value(), pinned[0].reals[0]);
}

TEST(RandomTest, drawsStayInTheirRangeToItsEnds) {
    Random::Generator generator{99};
    bool sawTop = false;
    bool sawBottom = false;
    for (int i = 0; i < 2000; ++i) {
        const int die = Random::range(generator, -2, 1);
        ASSERT_GE(die, -2);
        ASSERT_LE(die, 1);
        sawBottom = sawBottom || die == -2;
        sawTop = sawTop || die == 1;
        const float real = Random::range(generator, 2.5f, 3.0f);
        ASSERT_GE(real, 2.5f);
        ASSERT_LE(real, 3.0f);
    }
    EXPECT_TRUE(sawBottom && sawTop);
    EXPECT_EQ(Random::range(generator, 7, 7), 7);
    EXPECT_EQ(Random::range(generator, 4.0f, 4.0f), 4.0f);
    // The whole span of int, where the span itself does not fit in one.
    const int any = Random::range(generator, INT_MIN, INT_MAX);
    EXPECT_GE(any, INT_MIN);
}
