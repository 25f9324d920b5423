/*
 * Checks that summarise() turns six made-up duels at two levels into the right figures per level,
 * and that formatCsv() writes them as the expected line.
 */
#include "BalanceTable.h"

#include <gtest/gtest.h>

// Four duels at one level: the figures a player reads off the row.
TEST(BalanceTable, ARowCountsRatesMediansAndTheDuelsTheEnemyHitAllOrNothingIn) {
    const std::vector<DuelOutcome> duels{
        // level, seed, finished, won, enemy shots, enemy hits, player shots, player hits, turns, s, prize
        {0, 1, true, true, 3, 0, 4, 4, 7, 40, 500}, {0, 2, true, false, 4, 4, 4, 1, 8, 50, 75},
        {0, 3, true, true, 0, 0, 4, 4, 7, 20, 600}, {0, 4, true, false, 6, 4, 6, 2, 12, 90, 25},
        {1, 5, true, false, 4, 4, 3, 0, 8, 45, 75}, {0, 6, false, false, 2, 1, 9, 1, 0, 900, 0},
    };
    const std::vector<BalanceRow> rows = summarise(duels, {"easy", "normal"});
    ASSERT_EQ(rows.size(), 2u);
    const BalanceRow& easy = rows[0];
    EXPECT_EQ(easy.level, "easy");
    EXPECT_EQ(easy.duels, 5);
    EXPECT_EQ(easy.unfinished, 1);
    // Shots of the unfinished duel count here too: 0 + 4 + 0 + 4 + 1 hits of 3 + 4 + 0 + 6 + 2
    // shots.
    EXPECT_DOUBLE_EQ(easy.enemyHitRate(), 9.0 / 15);
    EXPECT_DOUBLE_EQ(easy.playerHitRate(), 12.0 / 27);
    EXPECT_DOUBLE_EQ(easy.playerWinRate(), 2.0 / 5) << "an unfinished duel is no win";
    // Four finished duels are an even number, so the median is the mean of the middle two: turns
    // 7, 7, 8, 12 give 7.5.
    EXPECT_DOUBLE_EQ(easy.medianTurns, 7.5) << "the unfinished duel is left out";
    EXPECT_DOUBLE_EQ(easy.medianSeconds, 45);
    EXPECT_DOUBLE_EQ(easy.medianPrize, 287.5);
    EXPECT_EQ(easy.duelsEnemyThrew, 4) << "a duel in which the enemy never threw is neither";
    // No hit in 3 shots and 4 hits in 4 shots count; 4 of 6 and 1 of 2 do not.
    EXPECT_EQ(easy.enemyNoneOrAll, 2);
    EXPECT_EQ(rows[1].duels, 1);
    EXPECT_DOUBLE_EQ(rows[1].enemyNoneOrAllShare(), 1);
    EXPECT_DOUBLE_EQ(rows[1].medianPrize, 75);

    const std::string csv = formatCsv(rows);
    // Cuts out the text between the first and second line breaks: the first row after the header.
    EXPECT_EQ(csv.substr(csv.find('\n') + 1, csv.find('\n', csv.find('\n') + 1) - csv.find('\n') - 1),
              "easy,5,1,15,9,0.6000,27,12,0.4444,2,0.4000,7.5,45.00,287.5,4,2,0.5000");
}
