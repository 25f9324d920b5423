/*
 * Loads the game's scenes and checks finishing touches: the music, the menu's notices, the hint
 * before the first shot and a tree that makes room for a duelist. The tests advance frames with
 * run, then read scene objects, settings and match state. Many effects take time to show, so the
 * number of frames between cause and check matters.
 */
#include "GameFixture.h"
#include "engine/SettingsStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/match/GameController.h"
#include "game/match/MatchState.h"
#include "platform/Platform.h"
#include "platform/ScriptedReviewFlow.h"

#include <string>

class Polish : public GameTest {
protected:
    void load(const char* scene, int mode) {
        settings.setInt("GAMEMODE", mode);
        runtime.loadSceneNow(scene);
        run(2);
    }
    // Gives an empty string both when there is no notice object and when its text is blank; either
    // counts as no notice.
    std::string noticeText() {
        const engine::GameObject* notice = runtime.find("PlayerNotice/PlayerNoticeText");
        return notice ? notice->getComponent<engine::ui::Text>()->text : "";
    }
};

TEST_F(Polish, EachSceneLoopsItsOwnTuneUnderTheEffects) {
    struct Case {
        const char* scene;
        int mode;
        const char* tune;
    };
    for (const Case& c :
         {Case{"Menu", 1, "menuTune"}, Case{"Game", 1, "matchTune"}, Case{"BirdHunt", 2, "matchTune"}}) {
        SCOPED_TRACE(c.scene);
        load(c.scene, c.mode);
        const auto* music = runtime.find("Music")->getComponent<engine::AudioSource>();
        ASSERT_NE(music->clip, nullptr);
        EXPECT_EQ(music->clip->name(), c.tune);
        EXPECT_TRUE(music->isPlaying());
        EXPECT_TRUE(music->loop);
        EXPECT_GT(music->clip->length(), 4.0f) << "a tune, not a jingle";
        // Volume times peak is the loudest the tune gets: 0.3 times 0.8 is 0.24, which passes only
        // if the click's peak is above 0.48.
        EXPECT_LT(music->volume() * music->clip->peak(), 0.5f * stage.sounds().sound("click")->peak())
            << "quieter than the quietest effect";
        run(60 * 12);
        EXPECT_TRUE(music->isPlaying()) << "it loops";
    }
}

TEST_F(Polish, OnTheDesktopShareRateAndPrivacySayWhatHappened) {
    // As on the desktop, the store has no review to offer.
    auto& review = dynamic_cast<platform::ScriptedReviewFlow&>(platform::Platform::current().review());
    review.outcome = platform::ReviewOutcome::NotAvailable;
    load("Menu", 1);
    run(70);
    click("RateButton");
    run(60);
    EXPECT_EQ(noticeText(), "Rating opens the store on a phone");
    click("ShareButton");
    EXPECT_EQ(noticeText(), "Challenge copied to the clipboard") << "the notice takes the place of the last";
    click("PolicyButton");
    run(2);
    EXPECT_EQ(noticeText(), "No privacy policy address yet");
    run(200);
    EXPECT_EQ(noticeText(), "") << "notices go after a few seconds";
    // The platform is reached through a static call, so a changed outcome could carry over to
    // later tests in the same process.
    review.outcome = platform::ReviewOutcome::Success;
}

TEST_F(Polish, TheFirstShotHintShowsInTheFirstDuelOnlyUntilTheFirstShot) {
    load("Game", 1);
    engine::GameObject& hint = *runtime.find("Canvas/Hud/FirstShotHint/Line");
    EXPECT_FALSE(hint.activeSelf()) << "not during the opening";
    // Waits at most 1200 frames for the player's first turn; running out only ends the loop, and
    // the checks below have to notice.
    for (int f = 0; f < 1200 && !(match::state(runtime).gameIsStarted && match::state(runtime).playersTurn);
         ++f)
        run(1);
    run(2);
    EXPECT_TRUE(hint.activeSelf());
    // Sets the count directly in place of a real throw, since the hint follows the match state.
    match::state(runtime).playerArrowShot = 1;
    run(1);
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_EQ(settings.getInt("FirstShotHintSeen"), 1) << "kept in the store";

    // The settings outlast the reload, so the stored flag is what keeps the hint away. The hint is
    // looked up again below because the earlier reference belongs to the old scene.
    load("Game", 1);
    for (int f = 0; f < 1200 && !(match::state(runtime).gameIsStarted && match::state(runtime).playersTurn);
         ++f)
        run(1);
    run(2);
    EXPECT_FALSE(runtime.find("Canvas/Hud/FirstShotHint/Line")->activeSelf()) << "once per installation";
}

TEST_F(Polish, ATreeGivesWayToADuelistStandingAtIt) {
    load("Game", 1);
    engine::GameObject* tree = runtime.find("Tree");
    ASSERT_NE(tree, nullptr);
    const auto& art = *tree->getComponent<engine::SpriteRenderer>();
    engine::GameObject& enemy = *runtime.findWithTag("enemy");
    const engine::Vec3 away = enemy.transform().position();
    enemy.transform().setPosition({tree->transform().position().x + 0.5f, away.y, away.z});
    run(30);
    EXPECT_FALSE(art.visible) << "nothing of the scenery stands in front of a duelist";
    enemy.transform().setPosition({tree->transform().position().x + 6, away.y, away.z});
    run(30);
    EXPECT_TRUE(art.visible);
    // Checks full alpha too, so a tree still partly faded does not pass.
    EXPECT_FLOAT_EQ(art.color.a, 1);
}
