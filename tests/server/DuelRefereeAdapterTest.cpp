/*
 * Plays duels through the adapter that gives the server the game's own rules, first on a referee
 * called directly, then over the network with two clients. The direct test follows a fixed script
 * for one seed, while the networked one only checks that the numbers in the shot agree with each
 * other.
 */
#include "DuelRefereeAdapter.h"

#include "Duelists.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

namespace {

// The game's duel from seed 7, whose right figure stands 30 units from the left one, as its own tests play
// it.
struct Turn {
    int side;
    server::Launch launch;
    const char* zone;
    std::array<int, 2> health;
};
// Health is listed by side, as it stands after the turn: the first arrow takes side 1 from 100 to
// 75, the sword then to 25. A turn with an empty weapon is passed, and its zone is not compared.
const Turn duelOfSeven[] = {
    {0, {"arrow", 35, 44}, "head", {100, 75}}, {1, {"arrow", 45, 15}, "miss", {100, 75}},
    {0, {"sword", 35, 44}, "head", {100, 25}}, {1, {}, "miss", {100, 25}},
    {0, {"sword", 40, 50}, "miss", {100, 25}}, {1, {"axe", 40, 44}, "head", {70, 25}},
    {0, {"arrow", 35, 44}, "body", {70, 0}},
};

TEST(DuelRefereeAdapter, RefereesAWholeDuelWithTheGamesOwnRules) {
    // The factory has two stages: the first call returns a maker, and the maker builds one referee
    // from a seed.
    const auto referee = server::duelReferees(LONGDRAW_ASSETS, testFolder())()(7);
    EXPECT_FLOAT_EQ(referee->positions()[1].x - referee->positions()[0].x, 30);
    for (const Turn& turn : duelOfSeven) {
        ASSERT_FALSE(referee->winner());
        ASSERT_EQ(referee->turn(), turn.side);
        if (turn.launch.weapon.empty())
            referee->pass(turn.side);
        else
            EXPECT_EQ(referee->shoot(turn.side, turn.launch).zone, turn.zone) << "round " << referee->round();
        EXPECT_EQ(referee->health(), turn.health);
    }
    EXPECT_EQ(referee->winner(), 0);
}

TEST(DuelRefereeAdapter, BothPlayersSeeTheShotTheServerSimulated) {
    auto options = testServerOptions();
    options.match.referees = server::duelReferees(LONGDRAW_ASSETS, testFolder());
    RunningServer server{options};
    Duelists duel{server.port()};
    EXPECT_EQ(duel.leftStart["health"], json::array({100, 100}));
    const json shot = duel.shoot(duel.left, 44);
    EXPECT_EQ(shot["side"], 0);
    // The damage is read from the shot because this test fixes no seed; shoot has already checked
    // that both clients received equal JSON.
    const int damage = shot["outcome"]["damage"];
    EXPECT_EQ(shot["health"], json::array({100, 100 - damage}));
    EXPECT_EQ(duel.right.waitFor("turn")["side"], 1);
    const json positions = shot["positions"];
    EXPECT_LT(positions[0][0].get<float>(), positions[1][0].get<float>());
}

} // namespace
