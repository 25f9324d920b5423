// The duel's world stepped by bare Bullet: the static boxes of assets/scenes/Game.json and one projectile of
// the arrow template's size and mass, thrown again whenever it comes to rest, so it is always in the air or
// landing as the duel's projectile is. Prints the wall milliseconds that one simulated second of 0.002 s
// steps costs, the median of several rounds.
//
// Usage: duel_physics SCENE_JSON [SIMULATED_SECONDS]

#include "BareDuelWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr int rounds = 5;

double millisecondsPerSimulatedSecond(const char* sceneFile, double seconds) {
    BareDuelWorld world{sceneFile};
    const auto steps = static_cast<long>(seconds / BareDuelWorld::physicsStep);
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < steps; ++i)
        world.step();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / seconds;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: duel_physics SCENE_JSON [SIMULATED_SECONDS]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::stod(argv[2]) : 100;
    std::vector<double> costs;
    try {
        for (int i = 0; i < rounds; ++i)
            costs.push_back(millisecondsPerSimulatedSecond(argv[1], seconds));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "duel_physics: %s\n", error.what());
        return 2;
    }
    std::sort(costs.begin(), costs.end());
    std::printf("%.4f\n", costs[rounds / 2]);
    return 0;
}
