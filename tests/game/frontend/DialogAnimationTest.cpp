/*
 * Puts a panel with a CanvasGroup and a DialogAnimation into the menu scene and checks the fade at
 * chosen frames. Alpha climbs over half a second of scaled time and starts again from transparent
 * at each activation, while hiding the panel or disabling the animation leaves it transparent and
 * closed to input.
 */
#include "game/frontend/DialogAnimation.h"

#include "GameFixture.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace {

class Dialog : public GameTest {
protected:
    // `panel` is a reference, so the scene is loaded and the object created before it is bound.
    // The group goes on first, ready for the animation that drives it.
    Dialog() : panel(sceneWithPanel()) {
        panel.addComponent<engine::ui::CanvasGroup>();
        panel.addComponent<DialogAnimation>();
    }
    const engine::ui::CanvasGroup& group() const { return *panel.getComponent<engine::ui::CanvasGroup>(); }

    engine::GameObject& sceneWithPanel() {
        runtime.loadSceneNow("Menu");
        return runtime.createObject("Panel");
    }

    engine::GameObject& panel;
};

} // namespace

TEST_F(Dialog, FadesInOverHalfASecondEachTimeItIsShown) {
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        // 15 frames are a quarter of a second, half the fade, so alpha is near 0.5. The 16 after
        // them make 31, one more than the fade takes.
        run(15);
        EXPECT_GT(group().alpha, 0.4f);
        EXPECT_LT(group().alpha, 0.6f);
        run(16);
        EXPECT_EQ(group().alpha, 1.0f);
        EXPECT_TRUE(group().interactable);
        EXPECT_TRUE(group().blocksRaycasts);

        panel.setActive(false);
        EXPECT_EQ(group().alpha, 0.0f);
        EXPECT_FALSE(group().interactable);
        EXPECT_FALSE(group().blocksRaycasts);
        run(5);
        panel.setActive(true);
        EXPECT_LT(group().alpha, 0.1f) << "shown again, it starts from transparent";
    }
}

TEST_F(Dialog, ShownWhileTimeStandsStillItWaitsTransparentButTakesClicks) {
    panel.setActive(false);
    engine::Time::setTimeScale(0);
    panel.setActive(true);
    run(60);
    EXPECT_EQ(group().alpha, 0.0f);
    EXPECT_TRUE(group().interactable);
    EXPECT_TRUE(group().blocksRaycasts);
    engine::Time::setTimeScale(1);
    // The fade begins when time moves again: 30 frames complete it, and two are spare.
    run(32);
    EXPECT_EQ(group().alpha, 1.0f);
}

TEST_F(Dialog, SwitchedOffMidwayItStaysHidden) {
    run(10);
    panel.getComponent<DialogAnimation>()->setEnabled(false);
    // Left on, the fade would have been complete after 20 of these frames.
    run(40);
    EXPECT_EQ(group().alpha, 0.0f);
    EXPECT_FALSE(group().interactable);
}
