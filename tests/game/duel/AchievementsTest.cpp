#include "game/match/Achievements.h"

#include "BotThenPointer.h"
#include "DuelFixture.h"
#include "engine/replay/Replays.h"
#include "game/frontend/AchievementBanner.h"
#include "game/match/MatchReplays.h"
#include "game/match/MatchSettings.h"
#include "game/match/MatchState.h"

#include <set>

namespace {

class Achievements : public DuelTest {
protected:
    AchievementBanner& banner() { return *object("AchievementBanner").getComponent<AchievementBanner>(); }
    bool bannerShown() { return object("AchievementBannerCard").activeSelf(); }

    // The names the banner shows, in turn, until it has been quiet for a second or `frames` have passed.
    std::vector<std::string> bannersShown(int frames) {
        std::vector<std::string> shown;
        int quiet = 0;
        for (int f = 0; f < frames && quiet < 60; ++f) {
            run(1);
            quiet = bannerShown() ? 0 : quiet + 1;
            const std::string name = bannerShown() ? textOf("AchievementBannerName") : "";
            if (!name.empty() && (shown.empty() || shown.back() != name))
                shown.push_back(name);
        }
        return shown;
    }
};

} // namespace

// A duel won by a headshot, untouched and at once, at the Hard level, with the arrow: the store counts each
// step, and the banner announces every achievement it earned, one after another, at the top of the screen.
TEST_F(Achievements, AWinByAHeadshotIsCountedAndEachAchievementAnnouncedInTurn) {
    settings.setInt("EnemySkill", 2);
    throwFinishingHeadshot("Enemy");
    ASSERT_TRUE(runUntil([this] { return match::state(runtime).result == 1 && bannerShown(); }, 600));
    const int coins = match::state(runtime).playerCoins;
    EXPECT_EQ(settings.getInt("AchHeadshots"), 1);
    EXPECT_EQ(settings.getInt("AchWins"), 1);
    EXPECT_EQ(settings.getInt("AchUntouchedWins"), 1);
    EXPECT_EQ(settings.getInt("AchQuickWins"), 1);
    EXPECT_EQ(settings.getInt("AchWinLevel2"), 1);
    EXPECT_EQ(settings.getInt("AchWinWeapon0"), 1) << "the arrow is the row's first";
    EXPECT_FALSE(settings.hasKey("AchWinLevel0"));
    EXPECT_EQ(settings.getInt("AchCoinsEarned"), coins);

    run(30);
    const auto card = drawers->ui.centreOf("AchievementBannerCard");
    ASSERT_TRUE(card);
    EXPECT_GT(card->y, 0.88f * 720) << "it stays at the top, above the figures";
    const std::vector<std::string> expected{"Bullseye", "First win", "Untouched", "Quick draw", "Purse"};
    std::vector<std::string> shown{textOf("AchievementBannerName")};
    for (const std::string& next : bannersShown(60 * 20))
        if (next != shown.back())
            shown.push_back(next);
    EXPECT_EQ(shown, expected) << "queued, each shown once";
    EXPECT_FALSE(bannerShown());
}

// The bot's duel counts towards the achievements and announces what it earned; "Watch again" plays it
// once more to the same end, and its playback counts nothing and announces nothing.
TEST_F(Achievements, AReplaysPlaybackCountsAndAnnouncesNothing) {
    match::recordMatches(runtime, settings.storePath().parent_path() / "replays", LONGDRAW_ASSETS);
    settings.setInt("GAMEMODE", 1);
    Bot bot{runtime, 11};
    BotThenPointer hands{bot, pointer};
    runtime.setInputSource(&hands);
    runtime.loadSceneNow("Game");
    ASSERT_TRUE(runUntil([this] { return object("Canvas/ResultPanel").activeSelf(); }, 60 * 900));
    EXPECT_FALSE(bannersShown(60 * 30).empty()) << "the match earned nothing to test with";
    const nlohmann::json counted = settings.values();
    ASSERT_GT(settings.getInt("AchCoinsEarned"), 0);

    hands.botPlays = false;
    click("Canvas/ResultPanel/Card/WatchAgainButton");
    ASSERT_TRUE(runUntil([this] { return runtime.replays().playing(); }, 60));
    bool announced = false;
    ASSERT_TRUE(runUntil(
        [&] {
            announced = announced || bannerShown();
            return runtime.replays().framesLeft() == 0;
        },
        60 * 900));
    run(120);
    EXPECT_FALSE(announced || bannerShown()) << "the playback announced an achievement";
    EXPECT_EQ(settings.values(), counted);
}

// How each kind of match counts: totals add up across matches, a best keeps the best single match, flags
// count each level once; a loss counts its headshots and coins only.
TEST(AchievementCounts, EachMatchCountsTowardsItsGoals) {
    engine::SettingsStore store(testFolder());
    const auto names = [](const std::vector<const match::Achievement*>& earned) {
        std::vector<std::string> shown;
        for (const match::Achievement* achievement : earned)
            shown.emplace_back(achievement->name);
        return shown;
    };
    using Names = std::vector<std::string>;
    const auto hunt = [](int birds, int coins = 0) {
        match::PlayedMatch played;
        played.mode = match::birdHuntMode;
        played.result = 2;
        played.birds = birds;
        played.coins = coins;
        return played;
    };
    const auto duel = [](int result, int level, int shots, bool hit, int headshots = 0) {
        match::PlayedMatch played;
        played.mode = match::duelMode;
        played.result = result;
        played.level = level;
        played.shots = shots;
        played.playerHit = hit;
        played.headshots = headshots;
        return played;
    };
    EXPECT_EQ(names(match::countMatch(store, hunt(12, 1000))), (Names{"Out hunting", "Purse"}));
    EXPECT_EQ(names(match::countMatch(store, hunt(29))), Names{});
    EXPECT_EQ(names(match::countMatch(store, hunt(30))), (Names{"Bird storm"}));
    EXPECT_EQ(names(match::countMatch(store, hunt(29))), (Names{"Falconer"})) << "100 birds in all";
    EXPECT_EQ(store.getInt("AchBestHunt"), 30);

    EXPECT_EQ(names(match::countMatch(store, duel(0, 3, 5, false, 2))), (Names{"Bullseye"})) << "a loss";
    EXPECT_EQ(store.getInt("AchWins"), 0);
    EXPECT_FALSE(store.hasKey("AchWinLevel3"));

    for (int level = 0; level < 4; ++level) {
        const Names earned = names(match::countMatch(store, duel(1, level % 3, 8, true)));
        EXPECT_EQ(earned, level == 0 ? Names{"First win"} : Names{}) << level;
    }
    EXPECT_EQ(names(match::countMatch(store, duel(1, 3, 8, false))), (Names{"Untouched", "All comers"}));
    EXPECT_EQ(match::progressOf(store, match::achievements()[1]), 2) << "two headshots of ten";

    match::PlayedMatch twoPlayers;
    twoPlayers.mode = match::twoPlayersMode;
    twoPlayers.result = 0;
    EXPECT_EQ(names(match::countMatch(store, twoPlayers)), (Names{"Face to face"}));
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(names(match::countDailyChallenge(store)), day == 7 ? Names{"Every day"} : Names{});
}
