#include "DuelFixture.h"
#include "engine/Log.h"
#include "game/match/MatchState.h"

#include <cmath>
#include <string>

class DeadeyeTest : public DuelTest, public testing::WithParamInterface<float> {};

// The enemy's launch as it throws: a copy at its shooting position turned by -45 degrees, owner 1, 61.5
// degrees and no wind, the Deadeye's shot, from every whole distance the enemy may stand at, on the rolling
// ground.
TEST_P(DeadeyeTest, ADeadeyeShotHitsThePlayerAtEveryDistance) {
    loadDuel();
    engine::GameObject& enemyFigure = object("Enemy");
    const engine::Vec3 stand = enemyFigure.transform().position();
    enemyFigure.transform().setPosition({GetParam(), stand.y, stand.z});
    // One frame to stand on the curved ground at that x.
    run(1);
    match::state(runtime).fakeWindPower = 0;
    engine::GameObject& copy =
        runtime.instantiate(runtime.prefab("Arrow"), object("Enemy/ShootPosition").transform().position(),
                            engine::eulerToQuat({0, 0, -45}));
    auto& launcher = *copy.getComponent<MainLauncherController>();
    launcher.ownerID = 1;
    launcher.enemyShootAngle = 61.5f;

    ASSERT_TRUE(runUntil([&launcher] { return launcher.stopUpdate; }, 60 * 12)) << "still flying";
    EXPECT_EQ(player().playerCurrentHealth, 75) << "landed at x = " << copy.transform().position().x;
    EXPECT_NE(copy.transform().parent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Distances, DeadeyeTest, testing::Range(15.0f, 60.0f, 1.0f));

namespace {

struct LaunchCase {
    const char* name;
    float angle;
    float wind;
    // Whether the shot lands on the player from 15, 37 and 59 units.
    bool hits[3];
};

// The skill bands' edges and centre, still air and each level's strongest wind. Range falls as the angle
// rises, so the low edge overshoots and the high edge falls short; the wind pushes every shot short. The
// shot is aimed low on the figure, so a long one still meets the body and a short one misses sooner: from
// far off even the hard band's short edge misses, and the normal wind at its strongest.
const LaunchCase launchCases[] = {
    {"easy low edge", 60.0f, 0, {true, false, false}},
    {"normal low edge", 60.8f, 0, {true, true, true}},
    {"hard low edge", 61.1f, 0, {true, true, true}},
    {"centre", 61.5f, 0, {true, true, true}},
    {"hard high edge", 61.9f, 0, {true, true, false}},
    {"normal high edge", 62.2f, 0, {true, false, false}},
    {"easy high edge", 63.0f, 0, {false, false, false}},
    {"centre in the hard wind", 61.5f, 2, {true, true, true}},
    {"centre in the normal wind", 61.5f, 6, {true, false, false}},
    {"centre in the easy wind", 61.5f, 19, {false, false, false}},
};

} // namespace

class LaunchTest : public DuelTest, public testing::WithParamInterface<LaunchCase> {
protected:
    // Throws as the enemy does from `x` and says whether the shot hit the player.
    bool landsOnPlayer(float x, float angle, float wind) {
        engine::GameObject& enemyFigure = object("Enemy");
        const engine::Vec3 stand = enemyFigure.transform().position();
        enemyFigure.transform().setPosition({x, stand.y, stand.z});
        run(1);
        player().playerCurrentHealth = 100;
        match::state(runtime).fakeWindPower = wind;
        engine::GameObject& copy =
            runtime.instantiate(runtime.prefab("Arrow"), object("Enemy/ShootPosition").transform().position(),
                                engine::eulerToQuat({0, 0, -45}));
        auto& launcher = *copy.getComponent<MainLauncherController>();
        launcher.ownerID = 1;
        launcher.enemyShootAngle = angle;
        const bool landed = runUntil([&launcher] { return launcher.stopUpdate; }, 60 * 12);
        const bool hit = landed && player().playerCurrentHealth < 100;
        engine::destroy(copy);
        run(1);
        return hit;
    }
};

TEST_P(LaunchTest, TheAngleAndTheWindDecideWhetherTheEnemyHits) {
    const LaunchCase launch = GetParam();
    loadDuel();
    // No shooter of the match throws meanwhile.
    match::state(runtime).gameIsFinished = true;
    const float distances[] = {15, 37, 59};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(landsOnPlayer(distances[i], launch.angle, launch.wind), launch.hits[i])
            << "from " << distances[i];
}

INSTANTIATE_TEST_SUITE_P(Bands, LaunchTest, testing::ValuesIn(launchCases), [](const auto& param) {
    std::string name = param.param.name;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
});

TEST_F(DuelTest, TheEnemyWaitsForItsTurnAimsAndThrowsWithinItsAngleBand) {
    engine::LogCapture log;
    startDuel();
    const float x = object("Enemy").transform().position().x;
    EXPECT_GE(x, 15);
    EXPECT_LE(x, 59);
    EXPECT_EQ(std::floor(x), x);
    EXPECT_GE(match::state(runtime).fakeWindPower, 0) << "easy draws 0 to 19";
    EXPECT_LE(match::state(runtime).fakeWindPower, 19);
    EXPECT_FALSE(log.contains("Enemy Fired!")) << "it fired in the player's turn";

    pullAndRelease({-2.5f, -2.5f});
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).enemysTurn; }, 900));
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).isArrowInScene; }, 600))
        << "the enemy never began";
    EXPECT_EQ(runtime.find("EnemyProjectile"), nullptr) << "the projectile comes after the aim";
    ASSERT_TRUE(runUntil([this] { return runtime.find("EnemyProjectile") != nullptr; }, 300));
    const std::string line = "Final enemy shoot angle: ";
    const auto at = log.text().find(line);
    ASSERT_NE(at, std::string::npos);
    const float angle = std::stof(log.text().substr(at + line.size()));
    EXPECT_GE(angle, 60.0f);
    EXPECT_LE(angle, 63.0f);
}

// After being hit the enemy steps back 4 to 8 units before its next throw; a miss leaves it standing.
TEST_F(DuelTest, AHitEnemyStepsBackBeforeItsNextShot) {
    startDuel();
    const float before = object("Enemy").transform().position().x;
    const engine::Vec3 torso = object("Enemy/Torso").transform().position();
    match::state(runtime).isArrowInScene = true;
    throwCopy("Arrow", torso + engine::Vec3{-2, 0, 0}, 0, {1.0f, 0.09f, 0});
    ASSERT_TRUE(runUntil([this] { return enemy().gotLastHit; }, 60));
    ASSERT_TRUE(runUntil([this] { return runtime.find("EnemyProjectile") != nullptr; }, 60 * 8));
    const float step = object("Enemy").transform().position().x - before;
    EXPECT_GE(step, 4);
    EXPECT_LE(step, 8);
    EXPECT_EQ(std::floor(step), step);
    EXPECT_FALSE(enemy().gotLastHit);
}
