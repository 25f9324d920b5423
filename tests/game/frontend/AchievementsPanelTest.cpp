#include "game/frontend/AchievementsPanel.h"

#include "FrontendFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/ModalPanel.h"
#include "game/match/Achievements.h"
#include "game/match/GameController.h"
#include "game/match/MatchState.h"

namespace {

class AchievementsPanelTest : public FrontendTest {
protected:
    // A part of a row ("AchievementBullseye", "Name"), or an object of the scene by name.
    engine::GameObject* part(const std::string& row, std::string_view path = "") {
        engine::GameObject* found = runtime.find(row);
        engine::Transform* inside = found && !path.empty() ? found->transform().find(path) : nullptr;
        return path.empty() ? found : inside ? &inside->gameObject() : nullptr;
    }
    std::string textOf(const std::string& row, std::string_view path = "") {
        engine::GameObject* found = part(row, path);
        EXPECT_NE(found, nullptr) << row << "/" << path;
        return found ? found->getComponent<engine::ui::Text>()->text : "";
    }
    float fillOf(const std::string& row) {
        engine::GameObject* fill = part(row, "Bar/Fill");
        EXPECT_NE(fill, nullptr) << row;
        return fill ? fill->getComponent<engine::ui::Image>()->fillAmount : -1;
    }
};

} // namespace

// The menu's trophy button opens the achievements a page at a time: each row names one, says what earns it
// and shows its progress from the store, earned or in numbers, with a bar to match; Next and Previous turn
// the pages and Done closes the panel.
TEST_F(AchievementsPanelTest, TheMenusButtonShowsEachAchievementsProgressPageByPage) {
    settings.setInt("AchHeadshots", 3);
    settings.setInt("AchWinLevel0", 1);
    settings.setInt("AchWinLevel2", 1);
    runtime.loadSceneNow("Menu");
    run(2);
    click("AchievementsBTN");
    ASSERT_TRUE(ModalPanel::named("AchievementsPanel")->isOpen());
    run(1);
    EXPECT_EQ(textOf("AchievementFirstHeadshot", "Name"), "Bullseye");
    EXPECT_EQ(textOf("AchievementFirstHeadshot", "State"), "Earned");
    EXPECT_FLOAT_EQ(fillOf("AchievementFirstHeadshot"), 1);
    EXPECT_EQ(textOf("AchievementTenHeadshots", "Line"), "Hit ten heads");
    EXPECT_EQ(textOf("AchievementTenHeadshots", "State"), "3/10");
    EXPECT_FLOAT_EQ(fillOf("AchievementTenHeadshots"), 0.3f);
    EXPECT_EQ(textOf("AchievementsPage"), "1/3");
    EXPECT_EQ(runtime.find("AchievementEveryLevel"), nullptr) << "on the next page";
    EXPECT_FALSE(drawers->ui.centreOf("AchievementsPrevious")) << "no page before the first";

    click("AchievementsNext");
    EXPECT_EQ(textOf("AchievementsPage"), "2/3");
    EXPECT_EQ(textOf("AchievementEveryLevel", "State"), "2/4") << "two levels of four won";
    EXPECT_EQ(runtime.find("AchievementFirstHeadshot"), nullptr);
    click("AchievementsNext");
    EXPECT_EQ(textOf("AchievementsPage"), "3/3");
    EXPECT_FALSE(drawers->ui.centreOf("AchievementsNext")) << "no page after the last";
    EXPECT_EQ(textOf("AchievementSevenDailies", "Name"), "Every day");
    click("AchievementsPrevious");
    EXPECT_EQ(textOf("AchievementsPage"), "2/3");

    click("AchievementsDone");
    EXPECT_FALSE(ModalPanel::named("AchievementsPanel")->isOpen());
}

// The banners a match's end queued and the player left before seeing go on showing on the menu.
TEST_F(AchievementsPanelTest, WhatAMatchEarnedIsStillAnnouncedOnTheMenu) {
    settings.setInt("GAMEMODE", 1);
    runtime.loadSceneNow("Game");
    for (int frame = 0; frame < 60 * 15 && !match::state(runtime).gameIsStarted; ++frame)
        run(1);
    runtime.findWithTag("GameController")->getComponent<GameController>()->GameWin();
    for (int frame = 0; frame < 60 * 3 && !part("AchievementBannerCard")->activeSelf(); ++frame)
        run(1);
    ASSERT_EQ(textOf("AchievementBannerName"), "First win");
    runtime.loadSceneNow("Menu");
    std::vector<std::string> shown;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        run(1);
        const std::string name =
            part("AchievementBannerCard")->activeSelf() ? textOf("AchievementBannerName") : "";
        if (!name.empty() && (shown.empty() || shown.back() != name))
            shown.push_back(name);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Untouched", "Quick draw"}));
}
