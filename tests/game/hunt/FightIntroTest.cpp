/*
 * Checks which faces the fight intro puts on the two icons for a stored game mode, and whether
 * that mode needs an enemy. The parameterised test builds the icons by hand, runs one frame and
 * compares texture pointers, while the last test loads the duel scene itself.
 */
#include "Configured.h"
#include "GameFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/match/FightLoadManager.h"
#include "game/match/GameModeController.h"

#include <optional>

namespace {

struct ModeCase {
    std::optional<int> storedMode;
    // Index into `heads`, and so into the intro's availableHeadIcons, which is filled in the same
    // order.
    int enemyIcon;
    bool enemyRequired;
};

class FightIntro : public GameTest, public testing::WithParamInterface<ModeCase> {
protected:
    engine::Texture* head(int id) { return &stage.textures().get(heads[id]); }
    static constexpr const char* heads[] = {"sample-ball", "sample-crate", "sample-ground"};
};

TEST_P(FightIntro, ShowsThePlayerAndTheOpponentOfTheMode) {
    const ModeCase& c = GetParam();
    if (c.storedMode)
        settings.setInt("GAMEMODE", *c.storedMode);
    engine::GameObject& playerIcon = runtime.createObject("PlayerIcon");
    engine::GameObject& enemyIcon = runtime.createObject("EnemyIcon");
    const auto& playerHead = playerIcon.addComponent<engine::SpriteRenderer>();
    const auto& enemyHead = enemyIcon.addComponent<engine::SpriteRenderer>();
    // The icons and their renderers are made first, because the intro's fields must point at them
    // before it wakes.
    addConfigured<FightLoadManager>(runtime.createObject("Intro"), [&](FightLoadManager& intro) {
        intro.playerIcon = &playerIcon;
        intro.enemyIcon = &enemyIcon;
        intro.availableHeadIcons = {head(0), head(1), head(2)};
    });
    run(1);
    EXPECT_EQ(playerHead.texture, head(0));
    EXPECT_EQ(enemyHead.texture, head(c.enemyIcon));
    EXPECT_EQ(GameModeController::isEnemyRequired(runtime), c.enemyRequired);
}

// Mode 1 shows icon 1 and mode 2 icon 2 without an enemy. An absent mode and an unknown one, 7,
// both fall back to icon 0 with an enemy required.
INSTANTIATE_TEST_SUITE_P(Modes, FightIntro,
                         testing::Values(ModeCase{1, 1, true}, ModeCase{2, 2, false},
                                         ModeCase{std::nullopt, 0, true}, ModeCase{7, 0, true}));

TEST_F(GameTest, ADuelSceneOpenedWithNoModeStoredShowsTheEnemysFace) {
    runtime.loadSceneNow("Game");
    run(1);
    const auto* enemyIcon = runtime.find("Canvas/Hud/EnemyHealth/Icon")->getComponent<engine::ui::Image>();
    ASSERT_NE(enemyIcon, nullptr);
    EXPECT_EQ(enemyIcon->texture, &stage.textures().get("head-enemy"));
}

} // namespace
