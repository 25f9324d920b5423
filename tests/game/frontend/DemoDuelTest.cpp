#include "GameFixture.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "game/match/GameController.h"
#include "game/match/MatchState.h"
#include "game/projectiles/MainLauncherController.h"
#include "game/shooters/DemoCharacter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

// The menu with only its front demo figure throwing, watched frame by frame.
class DemoDuel : public GameTest {
protected:
    DemoDuel() {
        engine::Random::seed(7);
        runtime.loadSceneNow("Menu");
        runtime.find("Rival")->setActive(false);
    }

    // A projectile as it was in the frame it was thrown.
    struct Launch {
        float atSeconds;
        int ownerID;
        engine::Vec3 impulse;
        float angle;
        int kind;
    };

    // Runs for `seconds` and returns every projectile thrown meanwhile.
    std::vector<Launch> watch(float seconds) {
        std::vector<Launch> launches;
        std::set<engine::GameObject*> lastFrame;
        for (int frame = 1; frame <= static_cast<int>(seconds * 60); ++frame) {
            run(1);
            std::set<engine::GameObject*> flying;
            for (const char* tag : {"arrow", "axe", "bomb"})
                for (engine::GameObject* object : runtime.findObjectsWithTag(tag))
                    if (object->name == "EnemyProjectile")
                        flying.insert(object);
            for (engine::GameObject* object : flying)
                if (!lastFrame.contains(object)) {
                    const auto& p = *object->getComponent<MainLauncherController>();
                    launches.push_back(
                        {frame / 60.0f, p.ownerID, p.playerShootVector, p.enemyShootAngle, p.arrowType});
                }
            lastFrame = std::move(flying);
        }
        return launches;
    }
};

} // namespace

TEST_F(DemoDuel, TwoInterleavedShotCyclesThrowAtTheirTimesWhateverTheMatchLeftBehind) {
    match::state(runtime).gameIsStarted = false;
    match::state(runtime).gameIsFinished = true;
    match::state(runtime).isArrowInScene = true;
    // A cycle is a 1.95 s pause and about a second of aiming; one cycle re-arms 5 s after the start, the
    // other 5 s after each launch, so after the first throw they alternate 5 s and 2.95 s apart (each wait
    // ends on a whole frame, so allow a few).
    const std::vector<Launch> launches = watch(25);
    ASSERT_EQ(launches.size(), 6u);
    EXPECT_NEAR(launches[0].atSeconds, 2.95f, 0.04f);
    for (std::size_t i = 1; i < launches.size(); ++i)
        EXPECT_NEAR(launches[i].atSeconds - launches[i - 1].atSeconds, i % 2 ? 5.0f : 2.95f, 0.07f)
            << "launch " << i + 1;
}

TEST_F(DemoDuel, EveryThrowLeavesWithTheSameImpulseAndAllFiveKindsComeUp) {
    std::set<int> kinds;
    for (const Launch& launch : watch(120)) {
        EXPECT_EQ(launch.ownerID, 2);
        EXPECT_EQ(launch.impulse, (engine::Vec3{1.2f, 0.84f, 0}));
        EXPECT_GE(launch.angle, 60.0f);
        EXPECT_LE(launch.angle, 63.0f);
        kinds.insert(launch.kind);
    }
    EXPECT_EQ(kinds.size(), 5u);
}

TEST_F(DemoDuel, AFigureWithOneWeaponThrowsItEveryTime) {
    auto* demo = runtime.find("Archer")->getComponent<DemoCharacter>();
    demo->weapons = {const_cast<engine::Prefab*>(&runtime.prefab("Bomb"))};
    const std::vector<Launch> launches = watch(30);
    ASSERT_GE(launches.size(), 6u);
    for (const Launch& launch : launches)
        EXPECT_EQ(launch.kind, MainLauncherController::Bomb);
}

TEST_F(DemoDuel, TheTwoFiguresStandApartFacingEachOtherAndTakeTurnsThrowingAtEachOther) {
    engine::GameObject& archer = *runtime.find("Archer");
    engine::GameObject& rival = *runtime.find("Rival");
    rival.setActive(true);
    EXPECT_GT(rival.transform().position().x - archer.transform().position().x, 20.0f)
        << "at the two ends of the view, as in a duel";
    const auto facing = [](const engine::GameObject& figure) {
        return (figure.transform().find("Figure")->rotation() * engine::Vec3{1, 0, 0}).x;
    };
    EXPECT_GT(facing(archer), 0.9f) << "the archer looks right";
    EXPECT_LT(facing(rival), -0.9f) << "the rival looks left";

    // Every throw, from its first frame to its last, by the way it was sent.
    struct Flight {
        float direction;
        // How far it has gone in its direction, and whether it ever came back from there.
        float furthest;
        bool cameBack = false;
    };
    std::map<const engine::GameObject*, Flight> flights;
    std::map<float, std::vector<float>> launchesByDirection;
    int turnedBack = 0;
    for (int frame = 1; frame <= 40 * 60; ++frame) {
        run(1);
        std::map<const engine::GameObject*, Flight> now;
        for (const char* tag : {"arrow", "axe", "bomb"})
            for (const engine::GameObject* thrown : runtime.findObjectsWithTag(tag)) {
                const float x = thrown->transform().position().x;
                auto found = flights.find(thrown);
                if (found == flights.end()) {
                    const float direction =
                        thrown->getComponent<MainLauncherController>()->playerShootVector.x > 0 ? 1.0f
                                                                                                : -1.0f;
                    launchesByDirection[direction].push_back(frame / 60.0f);
                    found = flights.emplace(thrown, Flight{direction, direction * x}).first;
                }
                Flight flight = found->second;
                // Two throws that met in the air would knock each other back.
                if (!flight.cameBack && flight.direction * x < flight.furthest - 0.05f) {
                    flight.cameBack = true;
                    ++turnedBack;
                }
                flight.furthest = std::max(flight.furthest, flight.direction * x);
                now.emplace(thrown, flight);
            }
        flights = std::move(now);
    }
    EXPECT_EQ(turnedBack, 0);
    const std::vector<float>& towardRival = launchesByDirection[1.0f];
    const std::vector<float>& towardArcher = launchesByDirection[-1.0f];
    ASSERT_GE(towardRival.size(), 4u);
    ASSERT_GE(towardArcher.size(), 4u);
    for (const float at : towardRival)
        for (const float other : towardArcher)
            EXPECT_GT(std::abs(at - other), 1.0f) << "throws at " << at << " s and " << other << " s";
}
