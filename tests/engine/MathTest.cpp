/*
 * Pins down the conventions that game code leans on: clamped easing, the order and range of Euler
 * angles, closed random ranges that a seed repeats, and world poses that survive a change of
 * parent. The first two groups call plain functions; the random and transform tests need the
 * fixture's runtime.
 */
#include "engine/Math.h"

#include "RuntimeFixture.h"
#include "engine/Random.h"

#include <set>

using engine::Vec3;

namespace {
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << "y";
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << "z";
}
} // namespace

// At t = 0.25 the weight is 3 * 0.0625 - 2 * 0.015625 = 0.15625, which gives 2.625 between 2 and
// 6. Outside 0 to 1 the result stays at the nearer end.
TEST(Smoothstep, EasesAndLandsExactlyOnTheEnd) {
    struct Case {
        float t, expected;
    } cases[] = {{-1, 2}, {0, 2}, {0.5f, 4}, {0.25f, 2 + 4 * 0.15625f}, {1, 6}, {7, 6}};
    for (const auto& [t, expected] : cases)
        EXPECT_FLOAT_EQ(engine::smoothstep(2.0f, 6.0f, t), expected) << "t = " << t;
    // Exactly `to` at t >= 1, even where the blend formula would round.
    EXPECT_EQ(engine::smoothstep(0.1f, 0.7f, 1.0f), 0.7f);
    EXPECT_EQ(engine::smoothstep(Vec3{1, 2, 3}, Vec3{0.3f, 0.7f, 0.9f}, 1.5f), (Vec3{0.3f, 0.7f, 0.9f}));
}

TEST(EulerAngles, TurnAboutZThenXThenY) {
    struct Case {
        Vec3 degrees, in, out;
    } cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{0, 180, 0}, {1, 0, 0}, {-1, 0, 0}}, // the mirror of a figure facing the other way
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // z first carries x to y, then x lifts y to z
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // y last leaves the lifted y alone
    };
    for (const auto& [degrees, in, out] : cases)
        expectNear(engine::eulerToQuat(degrees) * in, out);
    expectNear(engine::quatToEuler(engine::eulerToQuat({10, 20, 30})), {10, 20, 30});
    // Angles come back in the range from 0 up to 360, so -30 returns as 330.
    expectNear(engine::quatToEuler(engine::eulerToQuat({0, 0, -30})), {0, 0, 330});
}

// The random source belongs to the current runtime.
class RandomDraws : public RuntimeTest {};

TEST_F(RandomDraws, StayInTheirClosedRangesAndRepeatWithASeed) {
    engine::Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int drawn = engine::Random::range(1, 4);
        ASSERT_GE(drawn, 1);
        ASSERT_LE(drawn, 4);
        seen.insert(drawn);
        const float real = engine::Random::range(-2.0f, 2.0f);
        ASSERT_GE(real, -2.0f);
        ASSERT_LE(real, 2.0f);
    }
    // Each draw was held to 1..4 above, so four distinct values mean that none is missing.
    EXPECT_EQ(seen.size(), 4u) << "both ends are drawn";
    engine::Random::seed(42);
    const float first = engine::Random::value();
    engine::Random::seed(42);
    EXPECT_EQ(engine::Random::value(), first);
}

class Transforms : public RuntimeTest {};

TEST_F(Transforms, ReparentingKeepsTheWorldPose) {
    engine::Transform& parent = runtime.createObject("parent").transform();
    parent.setPosition({5, 1, 0});
    parent.setEulerAngles({0, 0, 90});
    parent.setLocalScale({2, 2, 2});
    engine::Transform& child = runtime.createObject("child").transform();
    child.setPosition({6, 1, 0});
    child.setEulerAngles({0, 0, 45});

    // The child must take on a local pose that undoes the parent's. Its world offset (1, 0) turned
    // back by 90 degrees is (0, -1), and divided by the parent's scale of 2 it is (0, -0.5).
    child.setParent(&parent);
    expectNear(child.position(), {6, 1, 0});
    EXPECT_NEAR(child.eulerAngles().z, 45, 1e-3);
    expectNear(child.localPosition(), {0, -0.5f, 0});
    expectNear(child.lossyScale(), {1, 1, 1});

    // The move is along world axes: the parent's own y points to world -x after its turn, yet the
    // child rises from y = 1 to 4.
    parent.translate({0, 3, 0});
    expectNear(child.position(), {6, 4, 0});
    child.setParent(nullptr);
    expectNear(child.position(), {6, 4, 0});
    EXPECT_TRUE(parent.children().empty());
}
