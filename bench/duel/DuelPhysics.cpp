// The duel's world stepped by bare Bullet, tight: the statics of the game's own world at the player's first
// turn, asleep in Bullet's static group, and one projectile always in the air or landing (BareDuelWorld).
// Prints the milliseconds of CPU time that one simulated second of 0.002 s steps costs, the median of
// ROUNDS rounds (5 unless given). CPU time, as the game's own frames are timed for the duel benchmark: the
// wall clock of a shared machine counts the slices the core spends on others.
//
// Usage: duel_physics ASSETS_FOLDER [SIMULATED_SECONDS [ROUNDS]]

#include "BareDuelWorld.h"
#include "DuelOpening.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

namespace {

double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double millisecondsPerSimulatedSecond(const std::vector<BareStatic>& statics, double seconds) {
    BareDuelWorld world{statics};
    const auto steps = static_cast<long>(seconds / BareDuelWorld::physicsStep);
    const double start = cpuMilliseconds();
    for (long i = 0; i < steps; ++i)
        world.step();
    return (cpuMilliseconds() - start) / seconds;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: duel_physics ASSETS_FOLDER [SIMULATED_SECONDS [ROUNDS]]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::stod(argv[2]) : 100;
    const int rounds = argc > 3 ? std::max(1, std::stoi(argv[3])) : 5;
    // The figure is the program's only output: the opening's log stays out of it.
    engine::setLogEcho(false);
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
