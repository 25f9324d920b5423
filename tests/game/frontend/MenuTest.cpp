/*
 * Loads the menu scene, taps its buttons and compares what the menu shows with what it stores. The
 * tests read results from three places: the settings, the runtime's state and the components of
 * named scene objects. Settings outlast a scene load, so a test can write one, load "Menu" again
 * and expect the new scene to reflect it. Taps come after the scene has run a frame, and the
 * checks that follow depend on how many frames have passed since.
 */
#include "FrontendFixture.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/DifficultyRow.h"
#include "game/frontend/MenuController.h"

#include <set>

namespace {

class Menu : public FrontendTest {};

std::string coinLabel(const engine::Runtime& runtime) {
    return runtime.find("Canvas/CoinPanel/CoinLabel")->getComponent<engine::ui::Text>()->text;
}

} // namespace

TEST_F(Menu, TheMenuShowsTheStoredCoinTotal) {
    runtime.loadSceneNow("Menu");
    EXPECT_EQ(coinLabel(runtime), "Coins: 0") << "a first start has no coins yet";

    // The label is checked only after another load, so this covers the menu reading the total as
    // it opens, not following later changes.
    settings.setInt("PlayerCoins", 1250);
    runtime.loadSceneNow("Menu");
    EXPECT_EQ(coinLabel(runtime), "Coins: 1250");
}

TEST_F(Menu, TheMenuUndoesTheTimeScaleAndPhysicsStepAPausedMatchLeftBehind) {
    engine::Time::setTimeScale(0);
    engine::Time::setFixedDeltaTime(0.02f);
    runtime.loadSceneNow("Menu");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.002f);
}

TEST_F(Menu, AModeIsStoredBeforeItsSceneOpensAndTheFirstChoiceCounts) {
    struct Case {
        const char* button;
        const char* otherButton;
        int mode;
        const char* scene;
    };
    for (const Case& c :
         {Case{"ComputerBTN", "HuntingBTN", 1, "Game"}, Case{"HuntingBTN", "ComputerBTN", 2, "BirdHunt"},
          Case{"TwoPlayersBTN", "HuntingBTN", 3, "Game"}}) {
        SCOPED_TRACE(c.button);
        // With no mode stored at the start of each case, the value read after the tap must come
        // from that tap.
        settings.deleteKey("GAMEMODE");
        runtime.loadSceneNow("Menu");
        run(1);
        click(c.button);
        EXPECT_EQ(settings.getInt("GAMEMODE"), c.mode);
        EXPECT_EQ(runtime.state<MenuController::Choice>().gameMode, c.mode);
        EXPECT_EQ(runtime.activeSceneName(), "Menu") << "the tap is still being heard";
        EXPECT_TRUE(runtime.find("Menu")->getComponent<engine::AudioSource>()->isPlaying());
        // The menu is still up for a few frames after the first tap, so a second card can be hit.
        // In the first case that is HuntingBTN, which would store 2, yet the mode must stay 1.
        click(c.otherButton);
        EXPECT_EQ(settings.getInt("GAMEMODE"), c.mode);
        run(3);
        EXPECT_EQ(runtime.activeSceneName(), c.scene);
        run(60);
        EXPECT_EQ(runtime.activeSceneName(), c.scene) << "the match scene finds its own mode and stays";
        EXPECT_NE(runtime.find("AdManager"), nullptr)
            << "the choice asked the ad service for a full-screen ad";
    }
}

// The level row on the duel card keeps the choice for the duels after it and shows the one in force: the
// duel scene's own (Easy) until one is chosen.
TEST_F(Menu, ALevelChosenOnTheDuelCardIsKeptAndHighlighted) {
    const auto tint = [this](const char* level) {
        return runtime.find(level)->getComponent<engine::ui::Image>()->color;
    };
    // The lambda runs at once, so the scene is loaded and has had a frame before the row is looked
    // up. The pointer comes from this load, and `expectChosenLook` keeps a copy of it, so call
    // that only before the next load.
    const auto* row = [this] {
        runtime.loadSceneNow("Menu");
        run(1);
        return runtime.find("DifficultyRow")->getComponent<DifficultyRow>();
    }();
    // The chosen level stands out in its own bright art; no level is tinted dark, which reads as disabled.
    const auto expectChosenLook = [this, row](std::string_view chosen) {
        ASSERT_TRUE(row->currentTexture && row->otherTexture && row->currentTexture != row->otherTexture);
        for (const char* level : {"EasyLevel", "NormalLevel", "HardLevel", "DeadeyeLevel"}) {
            const auto& image = *runtime.find(level)->getComponent<engine::ui::Image>();
            // `chosen` is a string_view, so this compares the characters of the names, not their
            // addresses.
            EXPECT_EQ(image.texture, level == chosen ? row->currentTexture : row->otherTexture) << level;
            // The lowest of the four channels must reach 0.9, so a faded alpha fails as surely as
            // a dark colour.
            EXPECT_GE(std::min({image.color.r, image.color.g, image.color.b, image.color.a}), 0.9f) << level;
        }
    };
    EXPECT_FALSE(settings.hasKey("EnemySkill")) << "looking chose nothing";
    expectChosenLook("EasyLevel");
    EXPECT_EQ(tint("EasyLevel"), row->currentColor);
    EXPECT_EQ(tint("HardLevel"), row->otherColor);
    click("HardLevel");
    // The -1 fallback matches no expected level, so a key that was never written fails the check.
    EXPECT_EQ(settings.getInt("EnemySkill", -1), 2);
    EXPECT_EQ(tint("HardLevel"), row->currentColor);
    EXPECT_EQ(tint("EasyLevel"), row->otherColor);
    expectChosenLook("HardLevel");
    EXPECT_EQ(runtime.activeSceneName(), "Menu") << "a level is no mode: the menu stays";

    runtime.loadSceneNow("Menu");
    run(1);
    // The row is found afresh because `row` came from the load before this one.
    EXPECT_EQ(tint("HardLevel"), runtime.find("DifficultyRow")->getComponent<DifficultyRow>()->currentColor);
    click("DeadeyeLevel");
    EXPECT_EQ(settings.getInt("EnemySkill", -1), 3);
}

TEST_F(Menu, EachModeCardShowsItsOwnIcon) {
    runtime.loadSceneNow("Menu");
    run(1);
    // The set holds texture pointers, so two cards sharing a texture leave fewer than three
    // entries. A null would count as an entry too, hence the separate check in the loop.
    std::set<const engine::Texture*> icons;
    for (const char* card : {"ComputerBTNIcon", "TwoPlayersBTNIcon", "HuntingBTNIcon"}) {
        const engine::Texture* icon = runtime.find(card)->getComponent<engine::ui::Image>()->texture;
        EXPECT_NE(icon, nullptr) << card;
        icons.insert(icon);
    }
    EXPECT_EQ(icons.size(), 3u) << "no two modes share a picture";
}
