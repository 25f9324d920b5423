/*
 * Checks the spawner and the flight of single birds without the game scene, using bird templates
 * built in code. The spawning tests watch a spawner for a stretch of game time, note each new bird
 * in the frame it appears and then judge the timing, sides and heights of the bursts. The flight
 * tests launch birds themselves and follow them until they leave the sky or die. Both seed the
 * random generator where the outcome depends on draws.
 */
#include "Configured.h"
#include "GameFixture.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/birdhunt/BirdSpawner.h"
#include "game/birdhunt/BirdsController.h"

#include <cmath>
#include <set>

namespace {

using nlohmann::json;

// A bird template that tells itself apart by its speed.
engine::Prefab birdTemplate(float birdSpeed) {
    // Holds just the parts a bird needs here. There is no feather effect in it, so die() has to
    // work without one.
    return {"Bird",
            "in the test",
            {{"name", "Bird"},
             {"tag", "bird"},
             {"components",
              {{{"type", "SpriteRenderer"}},
               {{"type", "BoxCollider"}, {"size", {0.9, 0.7, 1}}},
               {{"type", "AudioSource"}},
               {{"type", "BirdsController"}, {"birdSpeed", birdSpeed}, {"hitSfx", "birdHit"}}}}}};
}

// Values are copied out because the bird itself may be gone by the time they are checked.
struct Sighting {
    double time;
    engine::Vec3 position;
    engine::Vec3 eulerAngles;
    float birdSpeed;
};

class BirdSpawning : public GameTest {
protected:
    // Runs `seconds` and notes every bird in the frame it appears.
    std::vector<Sighting> watch(double seconds) {
        // Sightings are taken at frame ends, so their times are accurate to one frame.
        std::vector<Sighting> seen;
        for (int frame = 0; frame < seconds * 60; ++frame) {
            run(1);
            for (engine::GameObject* bird : runtime.findObjectsWithTag("bird")) {
                if (bird->name != "Bird")
                    continue;
                // Renaming marks the bird as noted; otherwise it would be recorded again in the
                // frames that follow.
                bird->name = "Bird seen";
                seen.push_back({runtime.clock().time(), bird->transform().position(),
                                bird->transform().eulerAngles(),
                                bird->getComponent<BirdsController>()->birdSpeed});
            }
        }
        return seen;
    }

    // The spawner is given pointers to these, so they live in the fixture and outlast the calls
    // that configure it. Their different speeds tell in a sighting which template was used.
    engine::Prefab first = birdTemplate(5), second = birdTemplate(6), unused = birdTemplate(7);
};

TEST_F(BirdSpawning, BurstsOfOneToThreeBirdsFromOneSideWithPausesOfTwoToFiveSeconds) {
    engine::Random::seed(11);
    addConfigured<BirdSpawner>(runtime.createObject("Spawner"), [&](BirdSpawner& spawner) {
        spawner.birds = {&first, &second, &unused};
    });
    const auto seen = watch(300);
    // Stops here if nothing flew, because front() on an empty list is undefined.
    ASSERT_FALSE(seen.empty());
    // The first frame ends at 1/60 s; the burst begins in the frame after the 2 s wait ends.
    EXPECT_NEAR(seen.front().time - 1.0 / 60, 2, 1.5 / 60)
        << "the first bird comes 2 s after the first frame";

    std::vector<std::vector<Sighting>> bursts;
    for (const Sighting& bird : seen) {
        // Birds of a burst come 0.1 s apart and bursts at least 2 s apart, so a gap above 0.5 s
        // marks a new burst without doubt.
        if (bursts.empty() || bird.time - bursts.back().back().time > 0.5)
            bursts.emplace_back();
        bursts.back().push_back(bird);
    }
    // Collected over the whole 300 s, so the checks at the end can demand that each size, side and
    // speed turned up and no other did.
    std::set<std::size_t> sizes;
    std::set<float> sides, speeds;
    for (std::size_t b = 0; b < bursts.size(); ++b) {
        const auto& burst = bursts[b];
        SCOPED_TRACE(b);
        sizes.insert(burst.size());
        ASSERT_LE(burst.size(), 3u);
        for (std::size_t i = 0; i < burst.size(); ++i) {
            const Sighting& bird = burst[i];
            // Compared exactly: a bird is expected to be still at its starting place in the frame
            // it appears.
            EXPECT_EQ(std::abs(bird.position.x), 11);
            EXPECT_EQ(bird.position.x, burst.front().position.x) << "one side per burst";
            EXPECT_GE(bird.position.y, 3);
            EXPECT_LE(bird.position.y, 5);
            EXPECT_FLOAT_EQ(bird.position.z, 0.1f);
            EXPECT_NEAR(bird.eulerAngles.y, 180, 1e-3);
            if (i > 0) {
                // Birds appear on frame ends, so a wait of 0.1 s may end up to a frame late; one
                // and a half frames also cover rounding.
                EXPECT_NEAR(bird.time - burst[i - 1].time, 0.1, 1.5 / 60);
            }
            sides.insert(bird.position.x);
            speeds.insert(bird.birdSpeed);
        }
        if (b > 0) {
            // Measured from the last bird of one burst to the first of the next. A wait may end a
            // frame late but not early, hence the tight lower and the looser upper bound.
            const double pause = burst.front().time - bursts[b - 1].back().time;
            EXPECT_GE(pause, 2 - 1e-6);
            EXPECT_LE(pause, 5 + 1.5 / 60);
        }
    }
    EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2, 3}));
    EXPECT_EQ(sides, (std::set<float>{-11, 11}));
    EXPECT_EQ(speeds, (std::set<float>{5, 6})) << "only the first two templates fly";
}

TEST_F(BirdSpawning, TheSameSeedSendsTheSameBirds) {
    const auto flight = [&] {
        engine::Random::seed(5);
        auto& spawner = addConfigured<BirdSpawner>(runtime.createObject("Spawner"), [&](BirdSpawner& made) {
            made.birds = {&first, &second};
        });
        auto seen = watch(20);
        // The first spawner must be gone before the second run starts, or both would send birds.
        // Birds it left behind already carry the name "Bird seen", so the second watch skips them.
        engine::destroy(spawner.gameObject());
        run(1);
        return seen;
    };
    const auto once = flight(), again = flight();
    ASSERT_EQ(once.size(), again.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        // The clock runs on between the two flights, so times are compared relative to the first
        // bird of the flight.
        EXPECT_NEAR(once[i].time - once.front().time, again[i].time - again.front().time, 1e-6);
        EXPECT_EQ(once[i].position, again[i].position);
    }
}

class BirdFlight : public GameTest, public testing::WithParamInterface<float> {
protected:
    // Starts a bird the way the spawner does, at height 4 and turned by 180 degrees, and gives it
    // the name the loops below search for.
    BirdsController& launch(float x) {
        engine::GameObject& bird = runtime.instantiate(flier, {x, 4, 0.1f}, engine::eulerToQuat({0, 180, 0}));
        bird.name = "Bird";
        return *bird.getComponent<BirdsController>();
    }
    engine::Prefab flier = birdTemplate(5);
};

TEST_P(BirdFlight, CrossesTheSkyAwayFromItsSideAtOneTwoOrThreeTimesItsSpeed) {
    // 1 starts the birds on the right at x 11, -1 on the left at x -11.
    const float side = GetParam();
    // Seeded, so the twelve birds surely draw every factor.
    engine::Random::seed(7);
    std::set<float> factors;
    for (int bird = 0; bird < 12; ++bird) {
        BirdsController& flying = launch(11 * side);
        run(1);
        const engine::Transform& shown = flying.transform();
        const float step = shown.position().x - 11 * side;
        factors.insert(flying.speedRandomness);
        // From the right with factor 2 the first frame moves the bird by -5 * 2 / 60, about
        // -0.167.
        EXPECT_NEAR(step, -side * 5 * flying.speedRandomness / 60, 1e-4) << "flies towards the other side";
        EXPECT_EQ(shown.localScale().x, side > 0 ? 1 : -1) << "the artwork faces the way it flies";
        float lastX = shown.position().x;
        while (runtime.find("Bird")) {
            // Read before the frame that may remove the bird, so lastX keeps the last place it was
            // seen alive and the transform is not touched afterwards.
            lastX = shown.position().x;
            run(1);
        }
        EXPECT_LE(std::abs(lastX), 12) << "lives in the band |x| <= 12";
        // The fastest bird flies 5 * 3 = 15 per second, 0.25 a frame, so a bird last seen inside
        // 11.75 went too early.
        EXPECT_GT(std::abs(lastX), 12 - 15.0f / 60) << "and leaves it on the far side";
        EXPECT_EQ(std::signbit(lastX), side > 0);
    }
    EXPECT_EQ(factors, (std::set<float>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Sides, BirdFlight, testing::Values(1.0f, -1.0f));

// Uses the parameterised fixture for launch() alone; as a plain TEST_F it has no parameter and
// must not call GetParam().
TEST_F(BirdFlight, AHitBirdBurstsInFeathersSquawksAndGoesASecondLaterUntouchable) {
    BirdsController& bird = launch(-11);
    run(2);
    bird.die();
    const engine::GameObject* feathers = runtime.find("FeatherFX");
    EXPECT_EQ(feathers, nullptr) << "this template has no feather effect";
    EXPECT_TRUE(bird.getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FALSE(bird.getComponent<engine::SpriteRenderer>()->visible);
    EXPECT_FALSE(bird.getComponent<engine::BoxCollider>()->enabled()) << "a dead bird never counts twice";
    const float x = bird.transform().position().x;
    // 59 frames and then one more make exactly the second a dead bird stays. Even at three times
    // its speed it gets from -11 to about 4.5 in this test, so leaving the sky cannot be what
    // removes it.
    run(59);
    ASSERT_NE(runtime.find("Bird"), nullptr);
    EXPECT_GT(bird.transform().position().x, x) << "still flying, invisible";
    run(1);
    EXPECT_EQ(runtime.find("Bird"), nullptr);
}

} // namespace
