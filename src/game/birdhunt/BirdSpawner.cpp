/*
 * Keeps the bird hunt supplied with birds through one flag, canSpawn. Whenever it is set, update()
 * starts a burst routine, which clears it before its first wait and sets it again after its
 * closing pause, so one burst ends before the next begins. start() holds the flag down at first
 * through a routine of its own. Flight and removal are left to the bird template.
 */
#include "game/birdhunt/BirdSpawner.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

#include <algorithm>

namespace {
constexpr float firstBurstDelay = 2;
constexpr float birdInterval = 0.1f;
// Just inside the band |x| <= 12 in which birds live.
constexpr float spawnX = 11;
constexpr float lowestY = 3;
constexpr float highestY = 5;
constexpr float spawnZ = 0.1f;
constexpr float shortestPause = 2;
constexpr float longestPause = 5;
constexpr float secondBirdChance = 0.5f;
constexpr float thirdBirdChance = 0.15f;
} // namespace

void BirdSpawner::fields(engine::Fields& f) { f("birds", birds); }

void BirdSpawner::start() {
    if (birds.size() < 2)
        engine::log("BirdSpawner on \"" + gameObject().name + "\" needs two bird templates, has " +
                    std::to_string(birds.size()));
    startRoutine(holdFirstBurst());
}

void BirdSpawner::update() {
    if (canSpawn)
        startRoutine(birdSpawner());
}

engine::Routine BirdSpawner::holdFirstBurst() {
    canSpawn = false;
    co_await engine::wait(firstBurstDelay);
    canSpawn = true;
}

engine::Routine BirdSpawner::birdSpawner() {
    if (!canSpawn)
        co_return;
    // Drawn once for the whole burst: 1 puts its birds at x = 11, -1 at x = -11.
    const int direction = engine::Random::value() > 0.5f ? 1 : -1;
    canSpawn = false;
    spawnBird(direction);
    // The two draws are independent, so the third bird can come without the second. With even
    // draws that gives one bird in 42.5% of bursts, two in 50% and three in 7.5%.
    if (engine::Random::value() > 1 - secondBirdChance) {
        co_await engine::wait(birdInterval);
        spawnBird(direction);
    }
    if (engine::Random::value() > 1 - thirdBirdChance) {
        co_await engine::wait(birdInterval);
        spawnBird(direction);
    }
    co_await engine::wait(engine::Random::range(shortestPause, longestPause));
    canSpawn = true;
}

void BirdSpawner::spawnBird(int direction) {
    // The range below includes both ends, hence templates - 1. With an empty list the burst still
    // runs its waits but creates nothing.
    const int templates = std::min<int>(static_cast<int>(birds.size()), 2);
    if (templates == 0)
        return;
    const engine::Prefab* bird = birds[engine::Random::range(0, templates - 1)];
    const float y = engine::Random::range(lowestY, highestY);
    // Turned about the vertical axis, the artwork faces world -x and its own x axis points that way.
    engine::GameObject& created = engine::instantiate(
        *bird, {spawnX * static_cast<float>(direction), y, spawnZ}, engine::eulerToQuat({0, 180, 0}));
    created.name = "Bird";
}
