#include "DuelFixture.h"
#include "game/match/MatchState.h"

#include <functional>

using engine::Key;

namespace {

// What the player keeps held down from the enemy's turn into their own: schedules the hold over frames
// `from` to `to` of the script.
struct HeldCase {
    const char* name;
    std::function<void(engine::ScriptedInput&, std::uint64_t from, std::uint64_t to)> hold;
};

const HeldCase heldCases[] = {
    {"a finger held still",
     [](engine::ScriptedInput& input, std::uint64_t from, std::uint64_t to) {
         input.press(from, {300, 300}).release(to);
     }},
    {"a finger held, then pulled back in the player's turn",
     [](engine::ScriptedInput& input, std::uint64_t from, std::uint64_t to) {
         input.press(from, {300, 300}).drag(to - 20, to, {300, 300}, {150, 150});
     }},
    {"Space or a trigger held", [](engine::ScriptedInput& input, std::uint64_t from,
                                   std::uint64_t to) { input.holdKey(from, to - 1, Key::Submit); }},
};

} // namespace

class HeldOverTurnTest : public DuelTest, public testing::WithParamInterface<HeldCase> {};

// A new turn needs a new press: the camera's glide back under a still finger is no drag, and a held
// key never throws by itself.
TEST_P(HeldOverTurnTest, APressHeldFromTheEnemysTurnThrowsNothing) {
    startDuel();
    pullAndRelease({-2.5f, -2.5f});
    ASSERT_EQ(match::state(runtime).playerArrowShot, 1);
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).enemysTurn; }, 900));

    constexpr std::uint64_t holdFrames = 900;
    const std::uint64_t from = runtime.clock().frameCount() + 1;
    GetParam().hold(pointer, from, from + holdFrames);
    ASSERT_TRUE(
        runUntil([&] { return match::state(runtime).playersTurn && !match::state(runtime).isArrowInScene; },
                 static_cast<int>(holdFrames) - 120))
        << "the player's turn came too late for the hold";
    run(static_cast<int>(from + holdFrames - runtime.clock().frameCount()) + 10);
    EXPECT_EQ(match::state(runtime).playerArrowShot, 1) << "the held press threw";
    EXPECT_FALSE(object("Player/InfoPanel").activeSelf());
    EXPECT_TRUE(match::state(runtime).playersTurn);

    pullAndRelease({-2.5f, -2.5f});
    EXPECT_EQ(match::state(runtime).playerArrowShot, 2) << "a fresh press aims and throws";
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldOverTurnTest, testing::ValuesIn(heldCases), [](const auto& param) {
    std::string name = param.param.name;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
});
