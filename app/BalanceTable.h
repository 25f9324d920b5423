#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What one headless bot duel came to, as the balance report counts it.
struct DuelOutcome {
    // Index into EnemyController::skillLevelNames.
    int level = 0;
    std::uint64_t seed = 0;
    // False when the duel had not ended within the frame limit.
    bool finished = false;
    bool playerWon = false;
    int enemyShots = 0;
    int enemyHits = 0;
    int playerShots = 0;
    int playerHits = 0;
    // Rounds handed out, the player's and the enemy's together.
    int turns = 0;
    // Scaled seconds from the scene's load to the end of the match.
    double seconds = 0;
    int prize = 0;
};

// One row of the balance report: one skill level over all its duels.
struct BalanceRow {
    std::string level;
    int duels = 0;
    int unfinished = 0;
    int enemyShots = 0;
    int enemyHits = 0;
    int playerShots = 0;
    int playerHits = 0;
    int playerWins = 0;
    double medianTurns = 0;
    double medianSeconds = 0;
    double medianPrize = 0;
    // Duels in which the enemy threw at least once, and those of them in which it hit none or all.
    int duelsEnemyThrew = 0;
    int enemyNoneOrAll = 0;

    double enemyHitRate() const;
    double playerHitRate() const;
    double playerWinRate() const;
    double enemyNoneOrAllShare() const;
};

// One row per level in `levelNames`, in that order; the medians are over the finished duels.
std::vector<BalanceRow> summarise(const std::vector<DuelOutcome>& outcomes,
                                  const std::vector<std::string>& levelNames);

// The table for a terminal, with a header line.
std::string formatTable(const std::vector<BalanceRow>& rows);
// The rows as comma-separated values, with a header line.
std::string formatCsv(const std::vector<BalanceRow>& rows);
