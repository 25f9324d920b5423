/*
 * Plays both ends of an online throw on one machine. In the first test a callback that only
 * records stands in the relay's place, so a pull and release must yield a launch and no
 * projectile; handing that same launch to throwLaunch then plays the server's answer. The second
 * marks the player as remote and checks that input is ignored while a told launch is still thrown.
 */
#include "DuelFixture.h"
#include "game/match/Launch.h"
#include "game/match/MatchState.h"

#include <vector>

// The seam an online client plays through: its own release goes to the relay (the server) instead of being
// thrown, and a figure played from elsewhere takes no input and throws only when told.
class RemoteSeam : public DuelTest {
protected:
    bool projectileFlies() const { return runtime.find("PlayerProjectile") != nullptr; }
};

TEST_F(RemoteSeam, AReleaseGoesToTheRelayAndTheLaunchItSendsThrowsTheSameWhenToldTo) {
    startDuel();
    std::vector<std::pair<int, match::Launch>> sent;
    runtime.state<match::LaunchRelay>().send = [&](int side, const match::Launch& launch) {
        sent.emplace_back(side, launch);
    };
    pullAndRelease({-2.5f, -2.5f});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 0);
    EXPECT_EQ(sent[0].second.weapon, "arrow");
    // The pull is 2.5 units left and 2.5 down and the throw goes the opposite way, so its angle is
    // atan2(2.5, 2.5) = 45 degrees.
    EXPECT_NEAR(sent[0].second.angle, 45, 1);
    EXPECT_GT(sent[0].second.power, 15);
    EXPECT_EQ(match::refusalOf(sent[0].second), std::nullopt) << "what a release sends, the server takes";
    EXPECT_FALSE(projectileFlies()) << "nothing is thrown before the server answers";
    EXPECT_FALSE(match::state(runtime).isArrowInScene);
    EXPECT_EQ(match::state(runtime).playerArrowShot, 0);

    player().throwLaunch(sent[0].second);
    EXPECT_TRUE(projectileFlies());
    EXPECT_EQ(match::state(runtime).playerArrowShot, 1);
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).enemysTurn; }, 60 * 20))
        << "the shot never landed";
    EXPECT_EQ(match::state(runtime).lastShot.count, 1u);
}

TEST_F(RemoteSeam, ARemoteFigureIgnoresThePointerAndThrowsTheKindItIsTold) {
    startDuel();
    player().remote = true;
    // The same pull that produced a launch in the test above, so its having no effect here comes
    // from the remote flag.
    pullAndRelease({-2.5f, -2.5f});
    EXPECT_FALSE(projectileFlies()) << "a remote figure took the pointer";
    EXPECT_FALSE(player().mayAim());

    player().throwLaunch({"sword", 45, 60});
    ASSERT_TRUE(projectileFlies());
    const auto* launcher = runtime.find("PlayerProjectile")->getComponent<MainLauncherController>();
    EXPECT_EQ(launcher->arrowType, MainLauncherController::Sword);
    EXPECT_EQ(player().currentLaunch().weapon, "sword");
    EXPECT_FLOAT_EQ(player().currentLaunch().angle, 45);
    EXPECT_FLOAT_EQ(player().currentLaunch().power, 60);
}
