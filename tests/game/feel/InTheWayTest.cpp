#include "duel/DuelFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "game/match/MatchState.h"
#include "game/shooters/HitReaction.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// What the player needs to see is never hidden by what is drawn over it or beside it: the banner, the HUD's
// rows and markers, the menu's cards, a panel's frame, a second popup.

namespace {

using engine::ui::Rect;

struct Shape {
    int width;
    int height;
};

const Shape shapes[] = {{1280, 720}, {2340, 1080}, {1024, 768}, {2560, 1080}};

std::string describe(const testing::TestParamInfo<Shape>& shape) {
    return std::to_string(shape.param.width) + "x" + std::to_string(shape.param.height);
}

// A phone's banner on this height, as the desktop ad overlay sizes it: 50 of 480 points.
float bannerHeight(int viewHeight) { return 50.0f * static_cast<float>(viewHeight) / 480.0f; }

bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string show(const Rect& r) {
    return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ")-(" + std::to_string(r.max.x) +
           ", " + std::to_string(r.max.y) + ")";
}

// Where a world-space box appears in the game view.
Rect onScreen(const engine::Camera& camera, engine::Vec3 low, engine::Vec3 high) {
    const engine::Vec2 a{camera.worldToScreenPoint(low)};
    const engine::Vec2 b{camera.worldToScreenPoint(high)};
    return {glm::min(a, b), glm::max(a, b)};
}

// A duelist's body art, 1 by 2 units standing on the figure's point, upright.
Rect figureOnScreen(const engine::Camera& camera, const engine::GameObject& figure) {
    const engine::Vec3 feet = figure.transform().position();
    return onScreen(camera, feet + engine::Vec3{-0.5f, 0, 0}, feet + engine::Vec3{0.5f, 2, 0});
}

} // namespace

class InTheWay : public DuelTest, public testing::WithParamInterface<Shape> {
protected:
    InTheWay() : DuelTest(GetParam().width, GetParam().height) {}

    float banner() const { return bannerHeight(GetParam().height); }

    Rect rectOf(std::string_view path) {
        const engine::ui::UiLayout layout = engine::ui::UiLayout::of(runtime);
        const engine::ui::UiElement* element = layout.find(object(path));
        EXPECT_NE(element, nullptr) << path << " is not laid out";
        return element ? element->rect() : Rect{};
    }

    // A marker's badge and the distance label beside it.
    Rect markerOf(const std::string& marker) {
        const Rect badge = rectOf("Canvas/" + marker + "/Badge");
        const Rect label = rectOf("Canvas/" + marker + "/Badge/Distance");
        return {glm::min(badge.min, label.min), glm::max(badge.max, label.max)};
    }
};

// A throw that comes down steeply on the enemy from high above: the view shows the whole figure above the
// banner and clear of the weapon row at the moment of the hit, and while the enemy is out of sight its
// marker, with its distance, stands above the banner with the distance clear of the marker's arrow.
TEST_P(InTheWay, AHighThrowsHitIsSeenAboveTheBannerAndItsMarkerStaysClearOfIt) {
    startDuel();
    runtime.setScreenInsets({.bottom = banner()});
    match::state(runtime).fakeWindPower = 0;
    enemy().enemyCurrentHealth = 1000;
    const engine::Vec3 head = object("Enemy/Head").transform().position();
    MainLauncherController& shot = throwCopy("Arrow", head + engine::Vec3{-0.3f, 16, 0}, 0, {0.0147f, 0, 0});
    camera().targetToFollow = &shot.gameObject();
    match::state(runtime).isArrowInScene = true;
    const engine::Camera& view = *engine::Camera::main();
    int marked = 0;
    const bool hit = runUntil(
        [&] {
            if (object("Canvas/EnemyMarker/Badge").activeInHierarchy()) {
                ++marked;
                const Rect marker = markerOf("EnemyMarker");
                EXPECT_GE(marker.min.y, banner() - 0.5f)
                    << "the marker reaches under the banner: " << show(marker);
                EXPECT_FALSE(overlap(rectOf("Canvas/EnemyMarker/Badge/Distance"),
                                     rectOf("Canvas/EnemyMarker/Badge/Pointer")))
                    << "the distance lies under the marker's arrow";
            }
            return enemy().enemyCurrentHealth < 1000;
        },
        60 * 5);
    ASSERT_TRUE(hit) << "the throw missed";
    EXPECT_GT(marked, 10) << "the enemy was below the view on the way down";
    const Rect body = figureOnScreen(view, object("Enemy/Figure"));
    EXPECT_GE(body.min.y, banner()) << "the banner hides the enemy's feet: " << show(body);
    EXPECT_LE(body.max.y, runtime.screenSize().y) << show(body);
    EXPECT_FALSE(overlap(body, rectOf("Canvas/Hud/WeaponRow"))) << "the weapon row covers the enemy";
}

// In a match of two, each thrower's own row shows while it aims; it never covers the thrower's figure,
// even with a banner and with the thrower standing in a hollow of the ground or on a crest.
TEST_P(InTheWay, TheWeaponRowNeverCoversTheThrower) {
    struct Case {
        const char* where;
        float enemyX;
    };
    // One wave of the ground every 33.3 units: its lowest at 25, its highest at 41.7.
    const Case cases[] = {{"in a hollow", 25}, {"on a crest", 41.67f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        settings.setInt("GAMEMODE", 3);
        runtime.loadSceneNow("Game");
        runtime.setScreenInsets({.bottom = banner()});
        ASSERT_TRUE(runUntil(
            [&] { return match::state(runtime).gameIsStarted && match::state(runtime).playersTurn; }, 1200));
        object("Enemy").transform().setPosition({c.enemyX, 0, 0});
        run(80);
        const engine::Camera& view = *engine::Camera::main();
        ASSERT_TRUE(object("Canvas/Hud/WeaponRow/Buttons").activeInHierarchy());
        EXPECT_FALSE(overlap(figureOnScreen(view, object("Player/Figure")), rectOf("Canvas/Hud/WeaponRow")))
            << "over the first player";
        enemy().changeTurns();
        ASSERT_TRUE(runUntil([&] { return match::state(runtime).enemysTurn; }, 10));
        run(150);
        ASSERT_TRUE(object("Canvas/Hud/WeaponRow/Buttons").activeInHierarchy()) << "the second player picks";
        const Rect body = figureOnScreen(view, object("Enemy/Figure"));
        EXPECT_FALSE(overlap(body, rectOf("Canvas/Hud/WeaponRow")))
            << "over the second player: " << show(body) << " under " << show(rectOf("Canvas/Hud/WeaponRow"));
        EXPECT_GE(body.min.y, banner()) << "the banner hides the second player";
    }
}

// After a throw past the enemy both duelists are off the same side of the view: their two markers stand
// apart along that edge, never one over the other, and neither reaches under the banner.
TEST_P(InTheWay, AfterAnOvershootTheTwoMarkersNeverOverlap) {
    startDuel();
    runtime.setScreenInsets({.bottom = banner()});
    match::state(runtime).fakeWindPower = 0;
    const engine::Vec3 from = object("Player/ArmPivot").transform().position();
    MainLauncherController& shot = throwCopy("Arrow", from + engine::Vec3{1, 1, 0}, 0, {2.6f, 1.6f, 0});
    camera().targetToFollow = &shot.gameObject();
    match::state(runtime).isArrowInScene = true;
    int together = 0;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        run(1);
        if (!object("Canvas/PlayerMarker/Badge").activeInHierarchy() ||
            !object("Canvas/EnemyMarker/Badge").activeInHierarchy())
            continue;
        ++together;
        const Rect player = markerOf("PlayerMarker");
        const Rect rival = markerOf("EnemyMarker");
        EXPECT_FALSE(overlap(player, rival))
            << "frame " << frame << ": " << show(player) << " on " << show(rival);
        EXPECT_GE(std::min(player.min.y, rival.min.y), banner() - 0.5f);
    }
    EXPECT_GT(together, 10) << "the throw never had both duelists off screen";
}

// The figures' throws behind the menu pass between its title and its cards, over a long stay on the menu:
// no projectile ever crosses a card, a level button or a corner button.
TEST_P(InTheWay, TheMenusDemoThrowsNeverCrossItsCardsOrButtons) {
    settings.setInt("GAMEMODE", 1);
    runtime.loadSceneNow("Menu");
    run(2);
    const engine::Camera& view = *engine::Camera::main();
    std::vector<std::pair<std::string, Rect>> buttons;
    const engine::ui::UiLayout layout = engine::ui::UiLayout::of(runtime);
    for (const engine::ui::UiElement& element : layout.elements()) {
        const auto* button = element.object->getComponent<engine::ui::Button>();
        if (!element.inWorld && button && button->enabled())
            buttons.emplace_back(element.object->name, element.rect());
    }
    ASSERT_GE(buttons.size(), 10u) << "the cards, the levels and the corner buttons";
    int seen = 0;
    for (int frame = 0; frame < 60 * 24; ++frame) {
        run(1);
        for (const engine::SpriteRenderer* sprite : runtime.sprites().all()) {
            const engine::GameObject& thrown = sprite->gameObject();
            if (thrown.name != "EnemyProjectile" || !sprite->visible)
                continue;
            ++seen;
            // The art's four corners as it is turned now.
            Rect art{engine::Vec2{1e9f}, engine::Vec2{-1e9f}};
            for (const engine::Vec2 corner :
                 {engine::Vec2{0, 0}, engine::Vec2{1, 0}, engine::Vec2{0, 1}, engine::Vec2{1, 1}}) {
                const engine::Vec3 local{(corner - sprite->pivot) * sprite->size, 0};
                const engine::Vec2 drawn{view.worldToScreenPoint(thrown.transform().position() +
                                                                 thrown.transform().rotation() * local)};
                art = {glm::min(art.min, drawn), glm::max(art.max, drawn)};
            }
            for (const auto& [name, rect] : buttons)
                EXPECT_FALSE(overlap(art, rect))
                    << "frame " << frame << ": a throw crosses " << name << " at " << show(art);
        }
        if (HasFailure())
            break;
    }
    EXPECT_GT(seen, 60 * 4) << "the figures threw";
}

INSTANTIATE_TEST_SUITE_P(Screens, InTheWay, testing::ValuesIn(shapes), describe);

// The pause card's buttons stand on its cream face, clear of the frame round it, with the banner or without.
TEST_F(DuelTest, ThePauseCardsButtonsStayInsideItsFrame) {
    // The panel art is 640 by 440: its frame and the lip along the bottom of its face take 34 at the bottom
    // and 20 at the top and sides.
    constexpr float bottomFrame = 34.0f / 440;
    constexpr float sideFrame = 20.0f / 640;
    constexpr float gap = 8;
    for (const float banner : {0.0f, bannerHeight(720)}) {
        SCOPED_TRACE(banner > 0 ? "with a banner" : "without a banner");
        loadDuel();
        run(2);
        runtime.setScreenInsets({.bottom = banner});
        object("Canvas/PausePanel").setActive(true);
        run(60);
        const engine::ui::UiLayout layout = engine::ui::UiLayout::of(runtime);
        const engine::ui::UiElement& card = *layout.find(object("Canvas/PausePanel/Card"));
        const Rect face = card.rect();
        const float unit = card.unitScale;
        int buttons = 0;
        for (const engine::ui::UiElement& element : layout.elements()) {
            const auto* button = element.object->getComponent<engine::ui::Button>();
            if (!button || element.object->transform().parent() != &card.object->transform())
                continue;
            ++buttons;
            const Rect rect = element.rect();
            EXPECT_GE(rect.min.y, face.min.y + bottomFrame * face.size().y + gap * unit)
                << element.object->name << " sits on the card's bottom frame";
            EXPECT_GE(rect.min.x, face.min.x + sideFrame * face.size().x) << element.object->name;
            EXPECT_LE(rect.max.x, face.max.x - sideFrame * face.size().x) << element.object->name;
        }
        EXPECT_EQ(buttons, 4) << "resume, restart, menu and settings";
    }
}

// "-25" and "Headshot!" rise together from a head hit: the call stays above the number, its text clear of
// the number's, for as long as both show, at the pop's size too.
TEST_F(DuelTest, TheHeadshotCallStaysClearAboveItsDamageNumber) {
    loadDuel();
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).gameIsStarted; }, 1200));
    object("Enemy").transform().setPosition({41.667f, 0, 0});
    run(1);
    throwCopy("Arrow", object("Enemy/Head").transform().position() + engine::Vec3{-2, 0, 0}, 0,
              {1.0f, 0.09f, 0});
    match::state(runtime).isArrowInScene = true;
    ASSERT_TRUE(runUntil([this] { return runtime.find("Callout") != nullptr; }, 60));
    int together = 0;
    while (runtime.find("Callout") && runtime.find("DamageNumber")) {
        const engine::ui::UiLayout layout = engine::ui::UiLayout::of(runtime);
        const auto inked = [&](const char* name) {
            const engine::ui::UiElement& label = *layout.find(object(name));
            const float height = object(name).getComponent<engine::ui::Text>()->fontSize * label.unitScale;
            const float middle = label.rect().centre().y;
            return std::pair{middle - height / 2, middle + height / 2};
        };
        const auto [numberLow, numberHigh] = inked("DamageNumber");
        const auto [callLow, callHigh] = inked("Callout");
        EXPECT_GE(callLow, numberHigh) << "frame " << together << ": the call's text runs into the number's";
        ++together;
        run(1);
    }
    EXPECT_GT(together, 30);
}

// The splat of a hit stays on the figure: when the hit ends the duel it goes down with the falling figure
// instead of hanging in the air where the hit was.
TEST_F(DuelTest, TheBloodOfAHitGoesDownWithTheFallingFigure) {
    for (const bool enemySide : {true, false}) {
        SCOPED_TRACE(enemySide ? "the enemy" : "the player");
        const std::string side = enemySide ? "Enemy" : "Player";
        throwFinishingHeadshot(side);
        const engine::Vec3 head = object(side + "/Head").transform().position();
        ASSERT_TRUE(runUntil([this] { return runtime.find("BloodFX") != nullptr; }, 120));
        const engine::Transform& figure = object(side + "/Figure").transform();
        const auto inFigure = [&] {
            return glm::inverse(figure.rotation()) *
                   (object("BloodFX").transform().position() - figure.position());
        };
        const engine::Vec3 splashedAt = inFigure();
        ASSERT_TRUE(
            runUntil([this, &side] { return object(side).getComponent<HitReaction>()->fallen(); }, 120));
        run(36);
        ASSERT_NE(runtime.find("BloodFX"), nullptr) << "the splat shows through the fall";
        EXPECT_LT(glm::length(inFigure() - splashedAt), 0.01f) << "it slid off the figure";
        EXPECT_LT(object("BloodFX").transform().position().y, head.y - 0.8f) << "left in the air";
    }
}
