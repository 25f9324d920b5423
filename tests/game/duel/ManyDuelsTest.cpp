/*
 * Plays whole bot duels, each in a runtime of its own, and checks that duels sharing a process do
 * not disturb one another. One seed feeds both the bot and the runtime's random engine, so a
 * replay from that seed must end the same. Two seeds are played alone for reference, then again in
 * alternating frames on one thread, then on two threads at once.
 */
#include "Bot.h"
#include "TestFolder.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Stage.h"
#include "game/GameComponents.h"
#include "game/GameSounds.h"
#include "game/match/MatchState.h"
#include "game/shooters/EnemyController.h"
#include "game/shooters/PlayerController.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// How a duel ended, as the player saw it.
struct DuelEnd {
    bool finished;
    bool playerWon;
    int round;
    int shots;
    int playerHealth;
    int enemyHealth;
    float enemyX;
    // Compares enemyX exactly, with no tolerance, so even a tiny drift between two replays shows.
    bool operator==(const DuelEnd&) const = default;
};

// One duel against the computer in a runtime of its own, its human side played by the bot.
class BotDuel {
public:
    // Members are built in declaration order: the runtime needs the settings, and the drawers and
    // the bot need the runtime.
    BotDuel(std::uint64_t seed, const std::filesystem::path& folder)
        : stage({.mode = engine::DisplayMode::None}, std::filesystem::path{LONGDRAW_ASSETS} / "art", false),
          settings(folder), runtime(engine::Resources{LONGDRAW_ASSETS}, settings),
          drawers(stage.show(runtime)), bot(runtime, seed) {
        addGameSounds(stage.sounds());
        addGameMusic(stage.sounds());
        registerGameComponents(runtime.components());
        runtime.setInputSource(&bot);
        // Seed and mode go in before the scene loads; a stored mode of 2 would send this scene to
        // the menu.
        runtime.randomEngine().seed(seed);
        settings.setInt("GAMEMODE", 1);
        runtime.loadSceneNow("Game");
    }

    // Reaching the frame cap also counts as over, so a stalled duel still ends, with finished left
    // false.
    bool over() const { return match::state(runtime).gameIsFinished || frames >= mostFrames; }

    // Does nothing once over, so the shorter duel keeps its final state while the other plays on.
    void step() {
        if (!over()) {
            runtime.frame(1.0 / 60);
            ++frames;
        }
    }

    DuelEnd end() {
        const match::MatchState& shared = match::state(runtime);
        engine::GameObject& enemy = *runtime.findWithTag("enemy");
        return {shared.gameIsFinished,
                shared.isEnemyDead,
                shared.round,
                shared.playerArrowShot,
                runtime.findWithTag("Player")->getComponent<PlayerController>()->playerCurrentHealth,
                enemy.getComponent<EnemyController>()->enemyCurrentHealth,
                enemy.transform().position().x};
    }

private:
    // 54,000 frames, or 15 minutes of game time at 60 frames a second.
    static constexpr int mostFrames = 60 * 900;
    engine::Stage stage;
    engine::SettingsStore settings;
    mutable engine::Runtime runtime;
    std::unique_ptr<engine::StageDrawers> drawers;
    Bot bot;
    int frames = 0;
};

DuelEnd playAlone(std::uint64_t seed, const std::filesystem::path& folder) {
    BotDuel duel{seed, folder};
    while (!duel.over())
        duel.step();
    return duel.end();
}

} // namespace

// The server plays many duels in one process: each keeps its own match, whichever order their frames come
// in, on one thread or on several.
TEST(ManyDuels, TwoDuelsSteppedTogetherEndAsEachDoesAlone) {
    const std::filesystem::path folder = testFolder();
    const DuelEnd first = playAlone(7, folder / "first");
    const DuelEnd second = playAlone(11, folder / "second");
    ASSERT_TRUE(first.finished && second.finished);
    ASSERT_NE(first, second) << "two seeds that play alike show nothing";

    {
        SCOPED_TRACE("frame by frame in turn on one thread");
        BotDuel a{7, folder / "a"};
        BotDuel b{11, folder / "b"};
        while (!a.over() || !b.over()) {
            a.step();
            b.step();
        }
        EXPECT_EQ(a.end(), first);
        EXPECT_EQ(b.end(), second);
    }
    {
        SCOPED_TRACE("on two threads at once");
        // Each thread writes only its own result, and both are read after the joins.
        DuelEnd onA{}, onB{};
        std::thread threadA{[&] { onA = playAlone(7, folder / "threadA"); }};
        std::thread threadB{[&] { onB = playAlone(11, folder / "threadB"); }};
        threadA.join();
        threadB.join();
        EXPECT_EQ(onA, first);
        EXPECT_EQ(onB, second);
    }
}
