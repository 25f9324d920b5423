/*
 * Drives DuelReferee directly with launches and passes and checks the rules it keeps: whose turn
 * it is, what a launch may hold, and that equal seeds give equal matches. One scripted duel serves
 * all three tests: the first plays it through to its knockout, the second takes its opening launch
 * after a run of refusals, and the third plays it on two referees side by side. The script holds
 * only for the seed beside it and in its own order, since each turn's expected health builds on
 * the turns before.
 */
#include "game/online/DuelReferee.h"

#include "TestFolder.h"
#include "engine/SettingsStore.h"
#include "game/online/RefereeAssets.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

namespace {

// One turn of a duel and what the players see after it. A turn without a weapon is one whose clock ran out.
struct Turn {
    int side;
    match::Launch launch;
    const char* zone;
    int damage;
    std::array<int, 2> health;
};

// Seed 7 puts the right figure 30 units from the left one.
constexpr std::uint64_t seed = 7;
// The right figure goes from 100 to 75, 25 and 0, and the left one loses 30 to the axe. Sides
// alternate strictly, the pass in the fourth entry included, so a turn added or removed shifts the
// side of those after it. The same arrow launch hits the head in the first turn and the body in
// the last.
const Turn duel[] = {
    {0, {"arrow", 35, 44}, "head", 25, {100, 75}}, {1, {"arrow", 45, 15}, "miss", 0, {100, 75}},
    {0, {"sword", 35, 44}, "head", 50, {100, 25}}, {1, {}, "miss", 0, {100, 25}},
    {0, {"sword", 40, 50}, "miss", 0, {100, 25}},  {1, {"axe", 40, 44}, "head", 30, {70, 25}},
    {0, {"arrow", 35, 44}, "body", 25, {70, 0}},
};

// The floats are compared with == and no tolerance, because two referees of one seed have to agree
// exactly.
bool sameOutcome(const ShotOutcome& a, const ShotOutcome& b) {
    return a.zone == b.zone && a.damage == b.damage && a.landing == b.landing && a.health == b.health &&
           a.positions == b.positions && a.ended == b.ended && a.winner == b.winner;
}

// The resident memory of this process, bytes.
long residentBytes() {
    // On Linux the first two fields are the total and the resident size, both in pages. Where the
    // file can't be read both stay 0, and so does the result.
    long pages = 0, resident = 0;
    std::ifstream{"/proc/self/statm"} >> pages >> resident;
    return resident * 4096;
}

} // namespace

class DuelRefereeTest : public testing::Test {
protected:
    std::unique_ptr<DuelReferee> referee(std::uint64_t matchSeed = seed) {
        return std::make_unique<DuelReferee>(matchSeed, engine::Resources{LONGDRAW_ASSETS}, settings, assets);
    }

    // Plays the turn: a shot, or a pass for a turn without a weapon.
    static ShotOutcome play(DuelReferee& referee, const Turn& turn) {
        if (!turn.launch.weapon.empty())
            return referee.shoot(turn.side, turn.launch);
        referee.pass(turn.side);
        // The outcome of a pass is put together from the referee's state. Zone and damage keep
        // their defaults, which the script expects to read as "miss" and 0.
        return {.health = referee.health(), .positions = referee.positions()};
    }

    // The referees are locals of the tests, so these two fixture members outlive them.
    engine::SettingsStore settings{testFolder()};
    RefereeAssets assets{LONGDRAW_ASSETS};
};

TEST_F(DuelRefereeTest, AWholeDuelPlaysOutAsItsPlayersSeeItToItsWinner) {
    const auto game = referee();
    EXPECT_EQ(game->turn(), 0) << "the left figure begins";
    EXPECT_EQ(game->health(), (std::array{100, 100}));
    EXPECT_FLOAT_EQ(game->positions()[1].x - game->positions()[0].x, 30);
    for (const Turn& turn : duel) {
        SCOPED_TRACE("round " + std::to_string(game->round()));
        ASSERT_FALSE(game->ended());
        ASSERT_EQ(game->turn(), turn.side);
        // Read before the turn is played, while it is still this turn's wind.
        const float wind = game->wind();
        EXPECT_EQ(wind, std::round(wind));
        EXPECT_LE(std::abs(wind), 19);
        const ShotOutcome outcome = play(*game, turn);
        EXPECT_EQ(outcome.zone, turn.zone);
        EXPECT_EQ(outcome.damage, turn.damage);
        EXPECT_EQ(outcome.health, turn.health);
        if (outcome.zone != std::string{"miss"}) {
            // 1 - turn.side is the other figure: 1 for side 0 and 0 for side 1.
            EXPECT_NEAR(outcome.landing.x, outcome.positions[1 - turn.side].x, 1)
                << "a hit lands on the other";
        }
    }
    EXPECT_TRUE(game->ended());
    EXPECT_EQ(game->winner(), 0);
    // Side 1 would be next and this launch is within the limits, so only the end of the match is
    // left as a reason to refuse it.
    EXPECT_THROW(game->shoot(1, {"arrow", 45, 50}), std::invalid_argument) << "the match has ended";
}

TEST_F(DuelRefereeTest, ALaunchOutOfTurnOrOutOfTheRulesIsRefusedAndChangesNothing) {
    const auto game = referee();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each entry breaks one rule: the first has the wrong side, the others come from the side
    // whose turn it is. The numbers sit just past the limits, so an angle of 91 or a power of 14
    // is refused. NaN needs entries of its own because it compares false with any bound, and a
    // check for "too low or too high" would let it through.
    const std::pair<int, match::Launch> refused[] = {
        {1, {"arrow", 45, 50}},  {0, {"rock", 45, 50}},   {0, {"Arrow", 45, 50}},
        {0, {"arrow", -1, 50}},  {0, {"arrow", 91, 50}},  {0, {"arrow", 45, 14}},
        {0, {"arrow", 45, 101}}, {0, {"arrow", nan, 50}}, {0, {"arrow", 45, nan}},
    };
    for (const auto& [side, launch] : refused) {
        SCOPED_TRACE(launch.weapon + " " + std::to_string(launch.angle) + " " + std::to_string(launch.power));
        EXPECT_THROW(game->shoot(side, launch), std::invalid_argument);
        EXPECT_EQ(game->turn(), 0);
        EXPECT_EQ(game->round(), 1);
    }
    EXPECT_THROW(game->pass(1), std::invalid_argument);
    // The duel's opening launch must still hit the head, so a refusal may not use up anything the
    // first shot depends on.
    EXPECT_EQ(game->shoot(0, duel[0].launch).zone, std::string{"head"})
        << "the refusals left the shot as it was";
}

TEST_F(DuelRefereeTest, TwoRefereesOfOneSeedAgreeExactlyAndCostLittle) {
    const auto one = referee();
    const auto other = referee();
    EXPECT_EQ(one->positions(), other->positions());
    double shotSeconds = 0;
    int shots = 0;
    for (const Turn& turn : duel) {
        // The winds are compared before either referee plays, while both stand at the same turn.
        EXPECT_EQ(one->wind(), other->wind());
        const auto started = std::chrono::steady_clock::now();
        const ShotOutcome first = play(*one, turn);
        shotSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // A pass is no shot, so the seven turns count as six.
        shots += turn.launch.weapon.empty() ? 0 : 1;
        EXPECT_TRUE(sameOutcome(first, play(*other, turn))) << "round " << one->round();
    }
    const auto another = referee(seed + 1);
    EXPECT_NE(another->positions(), one->positions()) << "another seed, another match";

    // Figures for the server's sizing, printed only: this build's timings and memory are not a release's.
    const long before = residentBytes();
    const auto making = std::chrono::steady_clock::now();
    // Holding all fifty at once keeps their memory in use until it is read below.
    std::vector<std::unique_ptr<DuelReferee>> many;
    for (int i = 0; i < 50; ++i)
        many.push_back(referee(static_cast<std::uint64_t>(i)));
    const double madeSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - making).count();
    const long held = (residentBytes() - before) / 50;
    std::printf(
        "referee cost: %.2f ms of wall time per shot, %.2f ms to make one, %ld kB resident per referee\n",
        1000 * shotSeconds / shots, 1000 * madeSeconds / 50, held / 1024);
}
