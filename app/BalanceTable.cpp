/*
 * Condenses duel outcomes into one row per skill level and prints the rows as a table or as CSV.
 * summarise adds up the counts and takes the medians; the rates are not stored but worked out from
 * the counts whenever a formatter asks. Both formatters go through one snprintf helper, so their
 * patterns, arguments and header lines have to be changed together.
 */
#include "BalanceTable.h"

#include <algorithm>
#include <cstdio>

namespace {

// A level without shots or duels gives 0 instead of a division by zero.
double share(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : 0; }

// The middle value, or the mean of the two middle ones; 0 for none.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    // The vector is the function's own copy, so sorting leaves the caller's order alone. 3, 9, 4
    // gives 4; 3, 9, 4, 6 gives (4 + 6) / 2 = 5.
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Cuts the line at 255 characters. The arguments go straight to snprintf, so their types must
// match the pattern and strings must be passed as c_str().
std::string format(const char* pattern, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

} // namespace

// The rates are fractions of one; formatTable multiplies them by 100, formatCsv writes them as
// they are.
double BalanceRow::enemyHitRate() const { return share(enemyHits, enemyShots); }
double BalanceRow::playerHitRate() const { return share(playerHits, playerShots); }
// Unfinished duels stay in the divisor: 45 wins in 100 duels with 10 unfinished is 45%, not 50%.
double BalanceRow::playerWinRate() const { return share(playerWins, duels); }
double BalanceRow::enemyNoneOrAllShare() const { return share(enemyNoneOrAll, duelsEnemyThrew); }

std::vector<BalanceRow> summarise(const std::vector<DuelOutcome>& outcomes,
                                  const std::vector<std::string>& levelNames) {
    std::vector<BalanceRow> rows;
    for (int level = 0; level < static_cast<int>(levelNames.size()); ++level) {
        BalanceRow row;
        row.level = levelNames[static_cast<std::size_t>(level)];
        std::vector<double> turns, seconds, prizes;
        for (const DuelOutcome& duel : outcomes) {
            if (duel.level != level)
                continue;
            // The counts come before the test for an end, so shots and hits of unfinished duels
            // are included.
            ++row.duels;
            row.enemyShots += duel.enemyShots;
            row.enemyHits += duel.enemyHits;
            row.playerShots += duel.playerShots;
            row.playerHits += duel.playerHits;
            if (duel.enemyShots > 0) {
                ++row.duelsEnemyThrew;
                // With 3 shots, 0 or 3 hits count here and 1 or 2 do not. Duels without an enemy
                // shot are kept out, as 0 of 0 would match both cases.
                if (duel.enemyHits == 0 || duel.enemyHits == duel.enemyShots)
                    ++row.enemyNoneOrAll;
            }
            if (!duel.finished) {
                ++row.unfinished;
                continue;
            }
            if (duel.playerWon)
                ++row.playerWins;
            turns.push_back(duel.turns);
            seconds.push_back(duel.seconds);
            prizes.push_back(duel.prize);
        }
        row.medianTurns = median(turns);
        row.medianSeconds = median(seconds);
        row.medianPrize = median(prizes);
        rows.push_back(row);
    }
    return rows;
}

std::string formatTable(const std::vector<BalanceRow>& rows) {
    // Each width follows its heading: %9.1f%% fills the ten characters of "enemy hits", one of
    // them the percent sign.
    std::string table = "level     duels  enemy hits  player hits  player wins  turns  length s  prize  "
                        "enemy hit none or all  unfinished\n";
    for (const BalanceRow& row : rows)
        table += format("%-8s  %5d  %9.1f%%  %10.1f%%  %10.1f%%  %5.1f  %8.1f  %5.0f  %20.1f%%  %10d\n",
                        row.level.c_str(), row.duels, 100 * row.enemyHitRate(), 100 * row.playerHitRate(),
                        100 * row.playerWinRate(), row.medianTurns, row.medianSeconds, row.medianPrize,
                        100 * row.enemyNoneOrAllShare(), row.unfinished);
    return table;
}

std::string formatCsv(const std::vector<BalanceRow>& rows) {
    // The columns must stay in the order of the arguments below. Level names are written unquoted,
    // so they must not contain a comma.
    std::string csv = "level,duels,unfinished,enemy_shots,enemy_hits,enemy_hit_rate,player_shots,player_hits,"
                      "player_hit_rate,player_wins,player_win_rate,median_turns,median_seconds,median_prize,"
                      "duels_enemy_threw,enemy_hit_none_or_all,enemy_hit_none_or_all_share\n";
    for (const BalanceRow& row : rows)
        csv += format("%s,%d,%d,%d,%d,%.4f,%d,%d,%.4f,%d,%.4f,%.1f,%.2f,%.1f,%d,%d,%.4f\n", row.level.c_str(),
                      row.duels, row.unfinished, row.enemyShots, row.enemyHits, row.enemyHitRate(),
                      row.playerShots, row.playerHits, row.playerHitRate(), row.playerWins,
                      row.playerWinRate(), row.medianTurns, row.medianSeconds, row.medianPrize,
                      row.duelsEnemyThrew, row.enemyNoneOrAll, row.enemyNoneOrAllShare());
    return csv;
}
