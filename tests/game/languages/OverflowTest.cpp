#include "LanguageFixture.h"
#include "engine/i18n/Translate.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/ui/UiRenderer.h"
#include "game/frontend/AchievementBanner.h"
#include "game/frontend/DailyCard.h"
#include "game/match/Achievements.h"
#include "game/match/DailyChallenge.h"
#include "game/match/Difficulty.h"
#include "game/match/FloatingText.h"
#include "game/match/GameController.h"
#include "game/match/MatchState.h"
#include "game/match/ReplayBar.h"
#include "game/online/OnlineHud.h"
#include "game/online/OnlineSession.h"
#include "game/shooters/EnemyController.h"

namespace {

struct Screen {
    const char* language;
    int width;
    int height;
};

std::string describe(const testing::TestParamInfo<Screen>& screen) {
    return std::string{screen.param.language} + "_" + std::to_string(screen.param.width) + "x" +
           std::to_string(screen.param.height);
}

// Where a text's glyphs are drawn: its size placed in its box by its alignment, game-view pixels.
engine::ui::Rect inked(const engine::ui::DrawnText& text) {
    const auto& label = *text.object->getComponent<engine::ui::Text>();
    const engine::Vec2 place{static_cast<float>(label.horizontalAlignment() + 1) * 0.5f,
                             static_cast<float>(label.verticalAlignment() + 1) * 0.5f};
    const engine::Vec2 min = text.box.min + (text.box.size() - text.size) * place;
    return {min, min + text.size};
}

// The object two levels up: a label's button's row, a line's card.
const engine::Transform* group(const engine::ui::DrawnText& text) {
    const engine::Transform* parent = text.object->transform().parent();
    return parent ? parent->parent() : nullptr;
}

// Closer than a few pixels, two words read as one.
bool overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    constexpr float gap = 6;
    return a.min.x < b.max.x + gap && b.min.x < a.max.x + gap && a.min.y < b.max.y && b.min.y < a.max.y;
}

} // namespace

class EveryScreen : public LanguageTest, public testing::WithParamInterface<Screen> {
protected:
    EveryScreen() : LanguageTest(GetParam().width, GetParam().height) {}

    // The texts drawn of objects so named, or of the objects under one so named: at least one, and each
    // no wider than its box.
    void expectFits(const char* holder) {
        int drawn = 0;
        for (const engine::ui::DrawnText& text : drawers->ui.drawnTexts()) {
            const engine::Transform* root = &text.object->transform();
            while (root->parent() && root->gameObject().name != holder)
                root = root->parent();
            if (root->gameObject().name != holder)
                continue;
            ++drawn;
            EXPECT_LE(text.size.x, text.box.size().x + 2) << holder << " \"" << text.text << "\" is "
                                                          << text.size.x << " wide in " << text.box.size().x;
        }
        EXPECT_GE(drawn, 1) << holder << " is drawn";
    }

    void setText(std::string_view path, std::string text) {
        runtime.find(path)->getComponent<engine::ui::Text>()->text = std::move(text);
    }
};

// Every screen a player meets, with each of its panels open, drawn with the real fonts: no text is wider
// than the box it is laid out in, and none runs into another.
TEST_P(EveryScreen, NoTextIsWiderThanItsBoxOrRunsIntoAnother) {
    engine::ui::TextRasterizer fonts{{}, {}};
    if (!fonts.hasFont())
        GTEST_SKIP() << "no font to measure with";
    struct Shown {
        const char* scene;
        int mode;
        // Seconds to play first: the duel's HUD comes in after its opening.
        double seconds;
        std::vector<const char*> open;
        std::vector<const char*> click;
        // A duel won against the computer at this level (0 to 3), with its prize line; -1 for none.
        int wonAtLevel = -1;
    };
    const Shown screens[] = {
        {"Boot", 1, 0.5, {}, {}},
        {"Menu", 1, 1, {}, {}},
        {"Menu", 1, 1, {}, {"SettingsButton"}},
        {"Menu", 1, 1, {}, {"QuitButton"}},
        {"Menu", 1, 1, {}, {"PolicyButton"}},
        {"Menu", 1, 1, {}, {"ShareButton"}},
        {"Menu", 1, 1, {}, {"AchievementsBTN"}},
        {"Menu", 1, 1, {}, {"AchievementsBTN", "AchievementsNext"}},
        {"Menu", 1, 1, {}, {"AchievementsBTN", "AchievementsNext", "AchievementsNext"}},
        {"Game", 1, 4, {}, {}},
        {"Game", 1, 4, {}, {"PauseButton"}},
        {"Game", 1, 4, {}, {"PauseButton", "PauseSettingsButton"}},
        {"Game", 1, 4, {"Canvas/ResultPanel"}, {}},
        {"Game", 3, 4, {"Canvas/ResultPanel"}, {}},
        {"Game", 1, 4, {}, {}, 1},
        {"Game", 1, 4, {}, {}, 3},
        {"BirdHunt", 2, 4, {}, {}},
        {"BirdHunt", 2, 4, {}, {"PauseButton"}},
        {"BirdHunt", 2, 4, {"Canvas/ResultPanel", "Canvas/ResultPanel/Card/Stats"}, {}},
    };
    engine::i18n::useLanguage(runtime, GetParam().language);
    // Long numbers, grouped as the language groups them.
    settings.setInt("PlayerCoins", 123456);
    settings.setInt("BirdHuntBestScore", 12345);
    // Achievements under way, their progress in long numbers, and one earned.
    settings.setInt("AchCoinsEarned", 9999);
    settings.setInt("AchBirds", 99);
    settings.setInt("AchHeadshots", 9);
    settings.setInt("AchWins", 1);
    for (const Shown& screen : screens) {
        std::string what = std::string{screen.scene} + " mode " + std::to_string(screen.mode);
        for (const char* name : screen.click)
            what += std::string{" after "} + name;
        for (const char* name : screen.open)
            what += std::string{" with "} + name;
        if (screen.wonAtLevel >= 0)
            what += " won at level " + std::to_string(screen.wonAtLevel);
        SCOPED_TRACE(what);
        settings.setInt("GAMEMODE", screen.mode);
        if (screen.wonAtLevel >= 0)
            settings.setInt(match::enemySkillKey, screen.wonAtLevel);
        else
            settings.deleteKey(match::enemySkillKey);
        runtime.loadSceneNow(screen.scene);
        run(static_cast<int>(screen.seconds * 60));
        if (screen.wonAtLevel >= 0) {
            match::state(runtime).playerArrowShot = 3;
            match::state(runtime).isEnemyDead = true;
            run(2 * 60);
            ASSERT_TRUE(runtime.find("Canvas/ResultPanel/Card/LevelPrize")->activeSelf());
        }
        for (const char* panel : screen.open) {
            engine::GameObject* shown = runtime.find(panel);
            ASSERT_NE(shown, nullptr) << panel;
            shown->setActive(true);
        }
        for (const char* button : screen.click)
            click(button);
        run(30);
        const std::vector<engine::ui::DrawnText> texts = drawers->ui.drawnTexts();
        EXPECT_GE(texts.size(), 1u);
        for (const engine::ui::DrawnText& text : texts)
            // A pixel of rounding either side.
            EXPECT_LE(text.size.x, text.box.size().x + 2)
                << text.object->name << " \"" << text.text << "\" is " << text.size.x << " wide in "
                << text.box.size().x;
        // Nor do two texts of one group (a row of buttons, a card) run into each other, each placed in its
        // box as it is aligned there; a panel lies over what is behind it.
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(group(texts[i]) == group(texts[j]) && overlap(inked(texts[i]), inked(texts[j])))
                    << "\"" << texts[i].text << "\" runs into \"" << texts[j].text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryScreen,
                         testing::Values(Screen{"en", 1024, 768}, Screen{"en", 2340, 1080},
                                         Screen{"de", 1024, 768}, Screen{"de", 2340, 1080},
                                         Screen{"es", 1024, 768}, Screen{"es", 2340, 1080},
                                         Screen{"fr", 1024, 768}, Screen{"fr", 2340, 1080},
                                         Screen{"pt_BR", 1024, 768}, Screen{"pt_BR", 2340, 1080},
                                         Screen{"ru", 1024, 768}, Screen{"ru", 2340, 1080}),
                         describe);

// The texts the code lays out itself: the hunt's bonus seconds beside its timer and a headshot's call over
// the enemy, each measured as drawn once it has popped to its own size, and the bar over a replay.
TEST_P(EveryScreen, EveryPopupFitsItsBox) {
    engine::ui::TextRasterizer fonts{{}, {}};
    if (!fonts.hasFont())
        GTEST_SKIP() << "no font to measure with";
    engine::i18n::useLanguage(runtime, GetParam().language);
    // The texts of objects so named, or of the objects under one so named.
    const auto measure = [this](const char* popup) { expectFits(popup); };
    settings.setInt("GAMEMODE", 2);
    runtime.loadSceneNow("BirdHunt");
    run(4 * 60);
    match::state(runtime).gameTimer += 10;
    run(20);
    measure("BonusPopup");

    settings.setInt("GAMEMODE", 1);
    runtime.loadSceneNow("Game");
    run(4 * 60);
    FloatingText::spawn(runtime.prefab("Callout"), engine::tr("Headshot!"),
                        runtime.findWithTag("enemy")->transform().position());
    run(20);
    measure("Callout");

    // The bar over a replay, its longest line with minutes of two digits.
    // Measured as soon as it is made: without a replay playing it goes at the next frame.
    ReplayBar::show(runtime);
    runtime.find("ReplayBar/Panel/Label")->getComponent<engine::ui::Text>()->text =
        engine::fill(engine::tr("Skipping {played} / {whole}"), {{"played", "10:48"}, {"whole", "10:48"}});
    measure("ReplayBar");
}

// The lines the code writes into the menu's cards and the online duel's HUD, each of every kind: the banner
// with every achievement, the daily card with every level and weapon at the farthest distance and every
// kind of best, the HUD with long names, both turns' clocks and every state of the connection, and the
// online result's winner.
TEST_P(EveryScreen, EveryAchievementDailyAndOnlineLineFitsItsBox) {
    engine::ui::TextRasterizer fonts{{}, {}};
    if (!fonts.hasFont())
        GTEST_SKIP() << "no font to measure with";
    engine::i18n::useLanguage(runtime, GetParam().language);
    constexpr match::Day day = 20270105;
    runtime.state<match::FixedToday>().day = day;
    settings.setInt("GAMEMODE", 1);
    runtime.loadSceneNow("Menu");
    run(60);

    auto& banner = *runtime.find("Canvas/AchievementBanner")->getComponent<AchievementBanner>();
    runtime.state<match::AchievementNews>().waiting.push_back(&match::achievements()[0]);
    run(60);
    ASSERT_NE(banner.showing(), nullptr);
    for (const match::Achievement& achievement : match::achievements()) {
        SCOPED_TRACE(achievement.id);
        banner.title->text = engine::tr(achievement.name);
        banner.line->text = engine::tr(achievement.line);
        run(1);
        expectFits("AchievementBannerCard");
    }

    auto& card = *runtime.find("Canvas/DailyBTN")->getComponent<DailyCard>();
    for (int level = 0; level < match::levelCount; ++level)
        for (int weapon = 0; weapon < 5; ++weapon) {
            card.challengeLine->text = match::dailyLine({day, 0, level, 59, weapon});
            run(1);
            expectFits("DailyBTN");
        }
    // Unplayed, lost, and won in throws of each plural form.
    for (const int best : {0, 1, 999, 998, 995, 979, 978}) {
        settings.setInt(match::dailyBestKey(day), best);
        card.bestLine->text = match::dailyBestLine(settings, day);
        run(1);
        expectFits("DailyBTN");
    }

    runtime.loadSceneNow("Game");
    run(4 * 60);
    runtime.find("Canvas/Hud/OnlinePanel")->setActive(true);
    // As long as a name may be.
    const std::string name = "Maximilian Kraus";
    setText("Canvas/Hud/PlayerHealth/Name", engine::fill(engine::tr("{name} (you)"), {{"name", name}}));
    setText("Canvas/Hud/EnemyHealth/Name", name);
    for (const bool ownTurn : {true, false})
        for (const online::LinkState state :
             {online::LinkState::Connecting, online::LinkState::Waiting, online::LinkState::Connected,
              online::LinkState::Reconnecting, online::LinkState::OpponentDropped,
              online::LinkState::OpponentLeft, online::LinkState::Ended, online::LinkState::Failed}) {
            setText("Canvas/Hud/OnlinePanel/Clock", OnlineHud::clockText(ownTurn, name, 30));
            setText("Canvas/Hud/OnlinePanel/Link", engine::tr(online::linkLabel(state)));
            run(1);
            for (const char* holder : {"OnlinePanel", "PlayerHealth", "EnemyHealth"})
                expectFits(holder);
        }
    // The online duel's result names its winner.
    runtime.find("Canvas/ResultPanel")->setActive(true);
    setText("Canvas/ResultPanel/Card/Title/Sentence",
            engine::fill(engine::tr("{name} wins"), {{"name", name}}));
    run(1);
    expectFits("ResultPanel");
}
