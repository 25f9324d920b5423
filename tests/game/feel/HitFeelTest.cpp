/*
 * Lands real projectiles on a duelist and then steps a few frames at a time to check what the hit
 * sets off: the frozen clock, camera shake, flinch, damage number, health bar drain and fall. Most
 * scene tests throw from two units in front of the target and wait on health or match state, since
 * the effects are timed from the frame of the hit. Captions, shake strength and the placing of the
 * off-screen marker are also checked as plain functions, without a scene.
 */
#include "duel/DuelFixture.h"
#include "engine/ui/Image.h"
#include "game/match/EdgeMarker.h"
#include "game/match/MatchState.h"
#include "game/shooters/HitReaction.h"

#include <cmath>

namespace {

struct FeelCase {
    const char* prefab;
    const char* zone;
    const char* number;
    // Empty for no call.
    const char* call;
};

// The two Arrow rows share -25 for head and torso, so there the zone changes only the call, not
// the damage.
const FeelCase feelCases[] = {
    {"Arrow", "Head", "-25", "Headshot!"}, {"Arrow", "Torso", "-25", ""},
    {"Sword", "Legs", "-50", ""},          {"Axe", "Head", "-30", "Headshot!"},
    {"Grenade", "Torso", "-35", ""},       {"Bomb", "Head", "-20", "Headshot!"},
};

float leanOf(const engine::GameObject& figure) {
    // The figure's turn away from its rest pose about the view axis, degrees.
    const engine::Vec3 up = figure.transform().rotation() * engine::Vec3{0, 1, 0};
    // Upright, up is (0, 1) and the result is 0; lying on either side it is (1, 0) or (-1, 0) and
    // the result is 90, because abs drops the direction of the fall. Taking up.y as the second
    // argument keeps angles past 90 distinct.
    return glm::degrees(std::atan2(std::abs(up.x), up.y));
}

} // namespace

class HitFeel : public DuelTest, public testing::WithParamInterface<FeelCase> {
protected:
    // Throws from two units in front of the enemy's zone, where the arrow arrives after the contact delay,
    // and runs to the frame the hit lands in.
    void hitEnemy(const char* prefab, const char* zone) {
        // Near the crest of the ground's wave, which InTheWayTest puts at 41.7. A frame runs
        // before the zone's position is read, so the throw is aimed from where the figure stands
        // after the move.
        object("Enemy").transform().setPosition({41.667f, 0, 0});
        run(1);
        const engine::Vec3 at =
            object(std::string{"Enemy/"} + zone).transform().position() + engine::Vec3{-2, 0, 0};
        throwCopy(prefab, at, 0, {1.0f, 0.09f, 0});
        // The copy is not thrown by a duelist's release, so the test marks the arrow as in flight
        // itself.
        match::state(runtime).isArrowInScene = true;
        const int before = enemy().enemyCurrentHealth;
        // Stops on the very frame health drops, which the checks of the frozen clock depend on. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(runUntil([&] { return enemy().enemyCurrentHealth < before; }, 60));
    }
};

TEST_P(HitFeel, AHitStopsTheGameAMomentShakesTheViewAndRaisesItsDamage) {
    const FeelCase hit = GetParam();
    loadDuel();
    hitEnemy(hit.prefab, hit.zone);

    const engine::GameObject* number = runtime.find("DamageNumber");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getComponent<engine::ui::Text>()->text, hit.number);
    const engine::GameObject* call = runtime.find("Callout");
    EXPECT_EQ(call != nullptr, *hit.call != 0);
    if (call) {
        EXPECT_EQ(call->getComponent<engine::ui::Text>()->text, hit.call);
    }

    // The stop: the next frame moves no scaled time, and the time scale is left alone.
    const double at = runtime.clock().time();
    run(1);
    EXPECT_EQ(runtime.clock().time(), at);
    EXPECT_EQ(runtime.clock().timeScale(), 1);
    // With the frame above this makes seven, about 117 ms at 60 frames a second, which is past the
    // 80 ms stop.
    run(6);
    EXPECT_GT(runtime.clock().time(), at) << "it lasts about 80 ms";

    const engine::Camera& view = *engine::Camera::main();
    // Keeps the largest offset over ten frames, since a shake can pass close to zero on any single
    // one. Each pass samples before it steps, so the current frame counts too.
    float shook = 0;
    for (int f = 0; f < 10; ++f, run(1))
        shook = std::max(shook, glm::length(view.viewOffset));
    EXPECT_GT(shook, 0.01f);
    const float lean = leanOf(object("Enemy/Figure"));
    run(60);
    // Compared exactly: the offset has to end at zero, not merely become small.
    EXPECT_EQ(view.viewOffset, engine::Vec2(0)) << "the shake dies away";
    EXPECT_LT(leanOf(object("Enemy/Figure")), 0.01f) << "the flinch comes back upright, from " << lean;
    EXPECT_EQ(runtime.find("DamageNumber"), nullptr) << "the number goes";
}

INSTANTIATE_TEST_SUITE_P(ByZoneAndKind, HitFeel, testing::ValuesIn(feelCases), [](const auto& param) {
    // Gives names such as ArrowOnHead. Test names must be unique within a suite, so a second row
    // with the same prefab and zone would need a different naming scheme.
    return std::string{param.param.prefab} + "On" + param.param.zone;
});

TEST(HitCaption, ABlastShowsItsDamageWithoutACallAndBiggerHitsShakeMore) {
    EXPECT_EQ(HitReaction::captionFor("", 40).damage, "-40");
    EXPECT_EQ(HitReaction::captionFor("", 40).call, "");
    EXPECT_EQ(HitReaction::captionFor("playerHead", 25).call, "Headshot!");
    // Only the order of the two strengths is fixed, so the shake can be retuned without touching
    // this test.
    EXPECT_LT(HitReaction::shakeFor(20), HitReaction::shakeFor(50));
}

TEST_F(DuelTest, TheHealthBarDrainsToItsNewValueBehindALagBar) {
    loadDuel();
    run(2);
    auto& fill = *object("Canvas/Hud/EnemyHealth/Fill").getComponent<engine::ui::Image>();
    auto& lag = *object("Canvas/Hud/EnemyHealth/Lag").getComponent<engine::ui::Image>();
    ASSERT_EQ(fill.drawnFill(), 1);
    // Health is written directly, with no hit, so the bar has to follow the value itself. 75 shows
    // as 0.75, so a full bar stands for 100.
    enemy().enemyCurrentHealth = 75;
    run(1);
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.75f) << "the bar's value changes at once";
    EXPECT_GT(fill.drawnFill(), 0.75f) << "what is drawn slides";
    // Nine frames after the change, about 0.15 s, the drawn fill must be part way. The lag bar
    // works differently: its fillAmount itself is held and then moves, while the front bar's jumps
    // at once and only drawnFill() slides.
    run(8);
    EXPECT_LT(fill.drawnFill(), 1);
    EXPECT_GT(fill.drawnFill(), 0.75f);
    EXPECT_EQ(lag.fillAmount, 1) << "the lag bar holds the old value a moment";
    run(12);
    EXPECT_FLOAT_EQ(fill.drawnFill(), 0.75f) << "drained within 0.3 s";
    EXPECT_GT(lag.fillAmount, 0.75f);
    run(60);
    EXPECT_FLOAT_EQ(lag.fillAmount, 0.75f);
}

TEST_F(DuelTest, ADuelistWithNoHealthFallsBeforeTheResultPanelShows) {
    loadDuel();
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).gameIsStarted; }, 1200));
    // Less than the smallest damage in feelCases, 20, so a single sword hit ends the duel.
    enemy().enemyCurrentHealth = 10;
    object("Enemy").transform().setPosition({41.667f, 0, 0});
    run(1);
    throwCopy("Sword", object("Enemy/Torso").transform().position() + engine::Vec3{-2, 0, 0}, 0,
              {1.0f, 0.09f, 0});
    match::state(runtime).isArrowInScene = true;
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).gameIsFinished; }, 120));
    // The match finishes on the hit, before the fall is half done; by the time the panel shows,
    // the figure must be down. The limits of 45 and 80 leave room around the 90 degrees of a
    // figure lying flat.
    EXPECT_LT(leanOf(object("Enemy/Figure")), 45) << "still standing when the match ends";
    ASSERT_TRUE(runUntil([this] { return object("Canvas/ResultPanel").activeInHierarchy(); }, 120));
    EXPECT_TRUE(object("Enemy").getComponent<HitReaction>()->fallen());
    EXPECT_GT(leanOf(object("Enemy/Figure")), 80) << "on the ground";
    EXPECT_FALSE(object("Enemy/ArmPivot").activeSelf());
    EXPECT_LT(leanOf(object("Player/Figure")), 0.01f) << "the winner stands";
}

// An arrow that ends a duel in a head goes down with the figure it is stuck in, for either duelist.
TEST_F(DuelTest, AnArrowInTheHeadFallsWithTheFigure) {
    for (const bool enemySide : {true, false}) {
        SCOPED_TRACE(enemySide ? "the enemy's head" : "the player's head");
        const std::string side = enemySide ? "Enemy" : "Player";
        engine::GameObject& arrow = throwFinishingHeadshot(side).gameObject();
        // Taken while the figure still stands, so it serves both to check where the arrow struck
        // and, at the end, to measure how far it came down.
        const engine::Vec3 head = object(side + "/Head").transform().position();
        ASSERT_TRUE(runUntil([&] { return match::state(runtime).gameIsFinished; }, 120));
        const engine::Transform& figure = object(side + "/Figure").transform();
        // The arrow's offset from the figure, with the figure's turn undone. An arrow 1.7 up an
        // upright figure is at (0, 1.7); once both have turned 90 degrees the world offset is
        // sideways, but undoing the turn gives (0, 1.7) again. An arrow left in the air would give
        // a different result.
        const engine::Vec3 stuckAt =
            glm::inverse(figure.rotation()) * (arrow.transform().position() - figure.position());
        EXPECT_LT(glm::length(arrow.transform().position() - head), 0.9f) << "it hit the head";

        ASSERT_TRUE(
            runUntil([this, &side] { return object(side).getComponent<HitReaction>()->fallen(); }, 120));
        run(60);
        EXPECT_GT(leanOf(object(side + "/Figure")), 80) << "on the ground";
        const engine::Vec3 nowAt =
            glm::inverse(figure.rotation()) * (arrow.transform().position() - figure.position());
        EXPECT_LT(glm::length(nowAt - stuckAt), 0.01f) << "still where it went into the figure";
        EXPECT_LT(arrow.transform().position().y, head.y - 0.8f)
            << "down with the figure, not left in the air";
    }
}

TEST(EdgeMarkerPlace, TheBadgeSitsOnTheEdgeNearestATargetOffScreen) {
    using Side = EdgeMarker::Side;
    struct Case {
        const char* where;
        engine::Vec2 target;
        engine::ScreenInsets covered;
        Side side;
        engine::Vec2 at;
    };
    const engine::Vec2 view{1280, 720};
    // With a margin of 64 in a 1280 by 720 view, badges stay within x 64 to 1216 and y 64 to 656.
    // A covered strip adds to the margin: a banner of 75 lifts the lowest y to 75 + 64 = 139. The
    // target at (-500, 900) is past two edges and goes to the left one, with its height held at
    // 656.
    const Case cases[] = {
        {"on screen", {640, 300}, {}, Side::OnScreen, {0, 0}},
        {"on the right edge itself", {1280, 300}, {}, Side::OnScreen, {0, 0}},
        {"right, level", {2000, 300}, {}, Side::Right, {1216, 300}},
        {"right, low", {2000, 10}, {}, Side::Right, {1216, 64}},
        {"right, over a banner", {2000, 10}, {.bottom = 75}, Side::Right, {1216, 139}},
        {"left, high", {-500, 900}, {}, Side::Left, {64, 656}},
        {"above", {400, 1500}, {}, Side::Top, {400, 656}},
        {"below", {400, -80}, {}, Side::Bottom, {400, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const EdgeMarker::Placement placement = EdgeMarker::place(c.target, view, 64, c.covered);
        EXPECT_EQ(placement.side, c.side);
        // A target in view has no badge to place, so the position in those rows is not compared.
        if (c.side != Side::OnScreen) {
            EXPECT_EQ(placement.at, c.at);
        }
    }
}

TEST_F(DuelTest, WhileThePlayerAimsTheFarEnemyIsMarkedAtTheRightEdgeWithItsDistance) {
    startDuel();
    engine::GameObject& badge = object("Canvas/EnemyMarker/Badge");
    ASSERT_TRUE(badge.activeSelf()) << "the enemy stands 15 units or more away, off screen";
    EXPECT_EQ(textOf("Canvas/EnemyMarker/Badge/Pointer"), "\u25B6");
    // Compared with the HUD's own text instead of a fixed number, so the two readouts must agree
    // wherever the enemy stands.
    EXPECT_EQ(textOf("Canvas/EnemyMarker/Badge/Distance"), textOf("Canvas/Hud/DistancePanel/Distance"));
    const auto centre = drawers->ui.centreOf("Canvas/EnemyMarker/Badge");
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 1280 - 64, 1);
    EXPECT_FALSE(object("Canvas/PlayerMarker/Badge").activeSelf()) << "the player is on screen";

    // Once the camera has glided over the enemy in its turn (0.9 s and 1 s), nothing points at it.
    enemy().changeTurns();
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).enemysTurn; }, 10));
    // The two glides take 1.9 s, or 114 frames at 60 a second; 125 leaves a few to spare.
    run(125);
    EXPECT_FALSE(badge.activeSelf());
}
