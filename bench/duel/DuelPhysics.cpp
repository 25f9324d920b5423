// The duel's world stepped by bare Bullet, tight: the statics of the game's own world at the player's first
// turn, asleep in Bullet's static group, and one projectile always in the air or landing (BareDuelWorld).
// Prints the wall milliseconds that one simulated second of 0.002 s steps costs, the median of several
// rounds.
//
// Usage: duel_physics ASSETS_FOLDER [SIMULATED_SECONDS]

#include "BareDuelWorld.h"
#include "DuelOpening.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr int rounds = 5;

double millisecondsPerSimulatedSecond(const std::vector<BareStatic>& statics, double seconds) {
    BareDuelWorld world{statics};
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
        std::fprintf(stderr, "usage: duel_physics ASSETS_FOLDER [SIMULATED_SECONDS]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::stod(argv[2]) : 100;
    std::vector<double> costs;
    try {
        const std::vector<BareStatic> statics =
            DuelOpening{{.mode = engine::DisplayMode::None}, argv[1]}.statics();
        for (int i = 0; i < rounds; ++i)
            costs.push_back(millisecondsPerSimulatedSecond(statics, seconds));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "duel_physics: %s\n", error.what());
        return 2;
    }
    std::sort(costs.begin(), costs.end());
    std::printf("%.4f\n", costs[rounds / 2]);
    return 0;
}
