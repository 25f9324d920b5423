#include "FrontendFixture.h"
#include "duel/BotThenPointer.h"
#include "engine/replay/Replays.h"
#include "engine/ui/Text.h"
#include "game/hud/WeaponRow.h"
#include "game/match/DailyChallenge.h"
#include "game/match/MatchReplays.h"
#include "game/match/MatchState.h"
#include "game/shooters/PlayerController.h"

#include <set>
#include <tuple>

namespace {

class DailyDuel : public FrontendTest {
protected:
    static constexpr match::Day day = 20270105;

    DailyDuel() { runtime.state<match::FixedToday>().day = day; }

    std::string textOf(std::string_view name) {
        engine::GameObject* found = runtime.find(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? found->getComponent<engine::ui::Text>()->text : "";
    }
    bool runUntil(const std::function<bool()>& holds, int frames) {
        for (int frame = 0; frame < frames && !holds(); ++frame)
            run(1);
        return holds();
    }
};

} // namespace

// A day's duel is the same on every run of that day and another on the next: its seed, level, distance
// and weapon come from the date alone.
TEST(DailyChallenge, OneDayDealsOneDuelAndTheNextAnother) {
    const auto key = [](const match::DailyChallenge& c) {
        return std::make_tuple(c.seed, c.level, c.distance, c.weapon);
    };
    std::set<std::uint64_t> seeds;
    std::set<std::tuple<int, int, int>> deals;
    for (const match::Day day : {20270105, 20270106, 20270107, 20270201, 20271231, 20280101}) {
        EXPECT_EQ(key(match::dailyChallengeOn(day)), key(match::dailyChallengeOn(day))) << day;
        const match::DailyChallenge c = match::dailyChallengeOn(day);
        seeds.insert(c.seed);
        deals.insert({c.level, c.distance, c.weapon});
        EXPECT_GE(c.distance, 15);
        EXPECT_LE(c.distance, 59);
    }
    EXPECT_EQ(seeds.size(), 6u);
    EXPECT_GT(deals.size(), 3u) << "the days deal much the same duel";
}

// The menu's card says what the day's duel is; a click plays it at the day's level, distance and weapon,
// with no weapon row; the bot plays it to its end; back on the menu the card shows the day's best and the
// level the player had chosen is theirs again.
TEST_F(DailyDuel, TheCardPlaysTheDaysDuelAndKeepsItsBest) {
    const match::DailyChallenge challenge = match::dailyChallengeOn(day);
    settings.setInt("EnemySkill", challenge.level == 0 ? 1 : 0);
    const int chosen = settings.getInt("EnemySkill");
    runtime.loadSceneNow("Menu");
    run(2);
    EXPECT_EQ(textOf("DailyBTNHint"), match::dailyLine(challenge));
    EXPECT_EQ(textOf("DailyBTNBest"), "Not played yet");

    Bot bot{runtime, 3};
    click("DailyBTN");
    ASSERT_TRUE(runUntil([this] { return runtime.activeSceneName() == "Game"; }, 60));
    EXPECT_EQ(settings.getInt("EnemySkill"), challenge.level);
    run(2);
    EXPECT_FLOAT_EQ(runtime.find("Enemy")->transform().position().x, static_cast<float>(challenge.distance));
    const auto* row = runtime.find("Canvas/Hud/WeaponRow")->getComponent<WeaponRow>();
    EXPECT_EQ(runtime.find("Player")->getComponent<PlayerController>()->arrow,
              row->weapons.at(static_cast<std::size_t>(challenge.weapon)));

    runtime.setInputSource(&bot);
    bool rowShown = false;
    ASSERT_TRUE(runUntil(
        [&] {
            rowShown = rowShown || runtime.find("Canvas/Hud/WeaponRow/Buttons")->activeInHierarchy();
            return match::state(runtime).result >= 0 && settings.hasKey(match::dailyBestKey(day));
        },
        60 * 600));
    EXPECT_FALSE(rowShown) << "the day's weapon is the only one";
    const bool won = match::state(runtime).result == 1;
    EXPECT_EQ(settings.getInt(match::dailyBestKey(day)),
              match::dailyScore(won, match::state(runtime).playerArrowShot));
    EXPECT_EQ(settings.getInt("AchDailies"), 1);

    runtime.setInputSource(&pointer);
    runtime.loadSceneNow("Menu");
    run(2);
    EXPECT_EQ(textOf("DailyBTNBest"), match::dailyBestLine(settings, day));
    EXPECT_NE(textOf("DailyBTNBest"), "Not played yet");
    EXPECT_EQ(settings.getInt("EnemySkill"), chosen) << "the player's own level is back";
    EXPECT_FALSE(settings.hasKey(match::dailyPlayingKey));
}

// A day's duel watched again plays to the same end without going its own way, and its playback keeps no
// best of its own.
TEST_F(DailyDuel, ItsReplayPlaysTheSameDuel) {
    match::recordMatches(runtime, settings.storePath().parent_path() / "replays", LONGDRAW_ASSETS);
    runtime.loadSceneNow("Menu");
    run(2);
    Bot bot{runtime, 5};
    BotThenPointer hands{bot, pointer};
    hands.botPlays = false;
    runtime.setInputSource(&hands);
    click("DailyBTN");
    ASSERT_TRUE(runUntil([this] { return runtime.activeSceneName() == "Game"; }, 60));
    hands.botPlays = true;
    ASSERT_TRUE(runUntil([this] { return runtime.find("Canvas/ResultPanel")->activeSelf(); }, 60 * 600));
    run(90);
    const int shots = match::state(runtime).playerArrowShot;
    const int result = match::state(runtime).result;
    const nlohmann::json kept = settings.values();

    hands.botPlays = false;
    click("Canvas/ResultPanel/Card/WatchAgainButton");
    ASSERT_TRUE(runUntil([this] { return runtime.replays().playing(); }, 60));
    ASSERT_TRUE(runUntil([this] { return runtime.replays().framesLeft() == 0; }, 60 * 600));
    EXPECT_FALSE(runtime.replays().divergence()) << *runtime.replays().divergence();
    EXPECT_EQ(match::state(runtime).playerArrowShot, shots);
    EXPECT_EQ(match::state(runtime).result, result);
    run(2);
    EXPECT_EQ(settings.values(), kept);
}
