#pragma once

#include "BalanceTable.h"

#include <cstdint>
#include <filesystem>
#include <optional>

struct BalanceOptions {
    // Duels played at each skill level.
    int duelsPerLevel = 100;
    // The seed of the first duel; every duel of the report gets a seed of its own from here on.
    std::uint64_t firstSeed = 1;
    std::filesystem::path assets;
    std::optional<std::filesystem::path> csv;
    // Worker processes; 0 uses one per CPU the process may run on.
    int workers = 0;
};

// One duel of the "Game" scene at `level` (an index into EnemyController::skillLevelNames), chosen as the
// menu chooses it, played headless to its prize by the bot at a fixed frame delta, in a settings folder of
// its own: the prize is what a player at that level is paid.
DuelOutcome playBotDuel(const std::filesystem::path& assets, int level, std::uint64_t seed);

// Plays the duels of every level spread over worker processes, prints the table on standard output and
// writes the CSV when asked; the process's exit status (1 when a worker failed or the CSV could not be
// written). Call it before the process starts any thread: the workers are forked.
int runBalance(const BalanceOptions& options);
