#include "Bot.h"
#include "DuelFixture.h"
#include "engine/AssetLibrary.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/hud/WeaponRow.h"
#include "game/match/MatchState.h"
#include "game/match/ResultLook.h"

#include <nlohmann/json.hpp>

namespace {

struct WeaponCase {
    int key;
    const char* button;
    MainLauncherController::arrowTypes kind;
    int damage;
};

} // namespace

class WeaponChoice : public DuelTest, public testing::WithParamInterface<WeaponCase> {
protected:
    WeaponRow& row() { return *object("Canvas/Hud/WeaponRow").getComponent<WeaponRow>(); }
    engine::Color tintOf(const char* button) {
        return object(std::string{"Canvas/Hud/WeaponRow/Buttons/"} + button + "Pick")
            .getComponent<engine::ui::Image>()
            ->color;
    }
};

// Before a throw the row (or its key) picks the kind the throw copies, with that kind's damage; the pick is
// highlighted and holds for the next throw.
TEST_P(WeaponChoice, TheRowOrItsKeyPicksTheNextThrowsKindAndDamage) {
    const WeaponCase weapon = GetParam();
    startDuel();
    ASSERT_TRUE(object("Canvas/Hud/WeaponRow/Buttons").activeSelf()) << "the row waits for the throw";
    EXPECT_EQ(tintOf("Arrow"), row().currentColor) << "the scene's own kind comes first";
    // The arrow keys and Enter aim and throw in a match; the row has its number keys instead of the focus.
    for (const engine::ui::UiElement* walked :
         engine::ui::FocusNavigator::walkable(engine::ui::UiLayout::of(runtime)))
        EXPECT_FALSE(walked->object->name.ends_with("Pick")) << walked->object->name << " is walked";
    if (weapon.key == 0) {
        click(std::string{"Canvas/Hud/WeaponRow/Buttons/"} + weapon.button + "Pick");
    } else {
        pointer.pressNumberKey(runtime.clock().frameCount() + 1, weapon.key);
        run(1);
    }
    EXPECT_EQ(tintOf(weapon.button), row().currentColor);
    if (std::string_view{weapon.button} != "Arrow") {
        EXPECT_EQ(tintOf("Arrow"), row().otherColor);
    }
    EXPECT_EQ(runtime.find("PlayerProjectile"), nullptr) << "picking threw";

    pullAndRelease({-2.5f, -2.5f});
    engine::GameObject* thrown = runtime.find("PlayerProjectile");
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getComponent<MainLauncherController>()->arrowType, weapon.kind);
    EXPECT_EQ(match::state(runtime).damage, weapon.damage);
    EXPECT_FALSE(object("Canvas/Hud/WeaponRow/Buttons").activeSelf()) << "the row shows during the flight";

    ASSERT_TRUE(runUntil(
        [&] { return match::state(runtime).playersTurn && !match::state(runtime).isArrowInScene; }, 60 * 30));
    ASSERT_TRUE(runUntil([this] { return object("Canvas/Hud/WeaponRow/Buttons").activeSelf(); }, 60 * 5));
    EXPECT_EQ(tintOf(weapon.button), row().currentColor) << "the pick holds for the next throw";
    EXPECT_EQ(player().arrow, &runtime.prefab(weapon.button));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WeaponChoice,
                         testing::Values(WeaponCase{1, "Arrow", MainLauncherController::Arrow, 25},
                                         WeaponCase{2, "Grenade", MainLauncherController::Grenade, 35},
                                         WeaponCase{3, "Sword", MainLauncherController::Sword, 50},
                                         WeaponCase{0, "Axe", MainLauncherController::Axe, 30},
                                         WeaponCase{5, "Bomb", MainLauncherController::Bomb, 20}),
                         [](const auto& shown) { return std::string{shown.param.button}; });

namespace {

// The duel scene with its weapon row listing other kinds, in another order.
engine::Resources withWeapons(const std::vector<std::string>& weapons) {
    engine::Resources assets{LONGDRAW_ASSETS};
    nlohmann::json scene = assets.readJson("scenes/Game.json");
    const auto visit = [&](const auto& self, nlohmann::json& object) -> void {
        if (object.contains("components"))
            for (nlohmann::json& component : object["components"])
                if (component["type"] == "WeaponRow")
                    component["weapons"] = weapons;
        if (object.contains("children"))
            for (nlohmann::json& child : object["children"])
                self(self, child);
    };
    for (nlohmann::json& object : scene["objects"])
        visit(visit, object);
    assets.replaceData("scenes/Game", std::move(scene));
    return assets;
}

class OtherWeapons : public DuelTest {
protected:
    OtherWeapons() : DuelTest(1280, 720, withWeapons({"Bomb", "Arrow", "Axe"})) {}
};

} // namespace

// The row has a button for each kind its scene lists, in the list's order, numbered, centred and showing the
// kind's own sprite, so a kind added to the list has its button without anything placed by hand.
TEST_F(OtherWeapons, TheRowMakesOneButtonPerListedKind) {
    startDuel();
    const engine::Transform& buttons = object("Canvas/Hud/WeaponRow/Buttons").transform();
    ASSERT_EQ(buttons.children().size(), 3u);
    const char* names[] = {"Bomb", "Arrow", "Axe"};
    const char* textures[] = {"bomb", "arrow", "axe"};
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::GameObject& made = buttons.children()[i]->gameObject();
        EXPECT_EQ(made.name, std::string{names[i]} + "Pick");
        EXPECT_FLOAT_EQ(made.getComponent<engine::ui::RectTransform>()->anchoredPosition.x,
                        120.0f * (static_cast<float>(i) - 1));
        EXPECT_EQ(made.transform().find("Key")->gameObject().getComponent<engine::ui::Text>()->text,
                  std::to_string(i + 1));
        const auto* icon = made.transform().find("Icon")->gameObject().getComponent<engine::ui::Image>();
        ASSERT_NE(icon->texture, nullptr) << names[i];
        EXPECT_EQ(icon->texture, runtime.assetLibrary()->texture(textures[i]));
    }
    EXPECT_EQ(object("Canvas/Hud/WeaponRow/Buttons/ArrowPick").getComponent<engine::ui::Image>()->color,
              object("Canvas/Hud/WeaponRow").getComponent<WeaponRow>()->currentColor)
        << "the thrower's own kind is picked first, wherever it stands";
    pointer.pressNumberKey(runtime.clock().frameCount() + 1, 3);
    run(1);
    pullAndRelease({-2.5f, -2.5f});
    ASSERT_NE(runtime.find("PlayerProjectile"), nullptr);
    EXPECT_EQ(runtime.find("PlayerProjectile")->getComponent<MainLauncherController>()->arrowType,
              MainLauncherController::Axe);
}

// From the enemy's aim to its projectile's landing the HUD shows the push its throw takes: an arrow along it
// and its strength, or "calm". The projectile takes exactly the force shown.
TEST_F(DuelTest, TheWindIsShownDuringTheEnemysTurnAsTheForceItsThrowTakes) {
    struct Case {
        float wind;
        const char* shown;
    };
    for (const Case c : {Case{0, "calm"}, Case{7, "7"}, Case{12.5f, "12.5"}}) {
        SCOPED_TRACE(c.shown);
        startDuel();
        match::state(runtime).fakeWindPower = c.wind;
        EXPECT_FALSE(object("Canvas/Hud/WindPanel").activeSelf()) << "shown in the player's turn";
        pullAndRelease({-2.5f, -2.5f});
        ASSERT_TRUE(
            runUntil([&] { return match::state(runtime).enemysTurn && match::state(runtime).isArrowInScene; },
                     60 * 30));
        run(1);
        EXPECT_TRUE(object("Canvas/Hud/WindPanel").activeSelf());
        EXPECT_EQ(textOf("Canvas/Hud/WindPanel/Strength"), c.shown);
        EXPECT_EQ(object("Canvas/Hud/WindPanel/WindArrow").activeSelf(), c.wind != 0);

        ASSERT_TRUE(runUntil([this] { return runtime.find("EnemyProjectile") != nullptr; }, 60 * 10));
        engine::GameObject& thrown = *runtime.find("EnemyProjectile");
        const engine::Vec3 from = thrown.transform().position();
        const engine::Quat turned = thrown.transform().rotation();
        run(1);
        // A twin thrown at the same angle in calm air from the same point, moved off the duel's plane (its
        // speed follows the distance across and up to the player alone), where it touches neither the
        // first nor the thrower's hit zones: the two differ by the push of the first physics step alone,
        // force x step / mass.
        const float angle = thrown.getComponent<MainLauncherController>()->enemyShootAngle;
        const float x = thrown.getComponent<engine::Rigidbody>()->velocity().x;
        match::state(runtime).fakeWindPower = 0;
        const engine::Vec3 offThePlane{0, 0, 5};
        engine::GameObject& twin = runtime.instantiate(runtime.prefab("Arrow"), from + offThePlane, turned);
        twin.getComponent<MainLauncherController>()->ownerID = 1;
        twin.getComponent<MainLauncherController>()->enemyShootAngle = angle;
        run(1);
        match::state(runtime).fakeWindPower = c.wind;
        const float calm = twin.getComponent<engine::Rigidbody>()->velocity().x;
        const float mass = twin.getComponent<engine::Rigidbody>()->mass();
        EXPECT_NEAR((x - calm) * mass / runtime.clock().fixedDeltaTime(),
                    std::stof(c.wind == 0 ? "0" : c.shown), 1e-3f);
        engine::destroy(twin);
        run(1);
        EXPECT_TRUE(object("Canvas/Hud/WindPanel").activeSelf()) << "hidden in flight";
        ASSERT_TRUE(runUntil([&] { return match::state(runtime).playersTurn; }, 60 * 20));
        run(1);
        EXPECT_FALSE(object("Canvas/Hud/WindPanel").activeSelf()) << "shown after the landing";
    }
}

// Two people take the figures in turns through the same press, drag and release, the right-hand figure's
// mirrored, with its own labels; the marksman never throws.
TEST_F(DuelTest, TwoPlayersThrowInTurnsTheSecondWithAMirroredDrag) {
    engine::LogCapture log;
    settings.setInt("GAMEMODE", 3);
    runtime.loadSceneNow("Game");
    ASSERT_TRUE(runUntil(
        [&] { return match::state(runtime).gameIsStarted && match::state(runtime).playersTurn; }, 1200));
    run(80);
    EXPECT_EQ(textOf("Canvas/Hud/PlayerHealth/Name"), "Player 1");
    EXPECT_EQ(textOf("Canvas/Hud/EnemyHealth/Name"), "Player 2");
    pullAndRelease({-2.5f, -2.5f});
    ASSERT_NE(runtime.find("PlayerProjectile"), nullptr);
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).enemysTurn; }, 60 * 15));
    run(150);
    EXPECT_TRUE(object("Canvas/Hud/WeaponRow/Buttons").activeSelf()) << "the second player picks too";
    EXPECT_FALSE(object("Canvas/Hud/WindPanel").activeSelf()) << "nobody's throw takes the wind";

    const std::uint64_t now = runtime.clock().frameCount();
    pointer.pressNumberKey(now + 1, 3);
    run(1);
    pullAndRelease({2.0f, -1.5f}, 20, "Enemy");
    engine::GameObject* thrown = runtime.find("SecondPlayerProjectile");
    ASSERT_NE(thrown, nullptr) << "the second player's drag threw nothing";
    EXPECT_EQ(thrown->getComponent<MainLauncherController>()->arrowType, MainLauncherController::Sword);
    // A pull of (2, -1.5) aims at 36.9 degrees with 62.5 % towards player 1.
    EXPECT_EQ(textOf("Enemy/InfoPanel/Degree"), "36") << "its own labels show its aim";
    EXPECT_EQ(textOf("Enemy/InfoPanel/Power"), "62%");
    run(2);
    EXPECT_LT(thrown->getComponent<engine::Rigidbody>()->velocity().x, -1) << "thrown away from player 2";
    EXPECT_GT(thrown->getComponent<engine::Rigidbody>()->velocity().y, 0);
    ASSERT_TRUE(runUntil([&] { return match::state(runtime).playersTurn; }, 60 * 15))
        << "its landing passed no turn";
    EXPECT_EQ(match::state(runtime).round, 3);
    EXPECT_EQ(match::state(runtime).playerArrowShot, 1)
        << "the second player's throws are counted as the first's";
    EXPECT_FALSE(log.contains("Enemy Fired!"));
}

// The bot plays both people to the end: the winner is named by number and nothing is paid or stored but
// the mode.
TEST_F(DuelTest, AMatchOfTwoPlayersEndsNamingItsWinnerWithoutCoins) {
    settings.setInt("GAMEMODE", 3);
    Bot bot{runtime, 21};
    runtime.setInputSource(&bot);
    runtime.loadSceneNow("Game");
    ASSERT_TRUE(runUntil([this] { return object("Canvas/ResultPanel").activeSelf(); }, 60 * 900));
    const bool firstWon = enemy().enemyCurrentHealth <= 0;
    EXPECT_FALSE(firstWon) << "this seed's match no longer shows the second player winning";
    EXPECT_EQ(firstWon, player().playerCurrentHealth > 0);
    EXPECT_EQ(textOf("Canvas/ResultPanel/Card/Title/Sentence"),
              firstWon ? "Player 1 wins!" : "Player 2 wins!");
    EXPECT_FALSE(object("Canvas/ResultPanel/Card/Prize").activeSelf()) << "a prize line is shown";
    EXPECT_FALSE(object("Canvas/ResultPanel/Card/LevelPrize").activeSelf());
    const auto* look = object("Canvas/ResultPanel").getComponent<ResultLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->ribbon->texture, look->winRibbon) << "the winner's result is dressed as a loss";
    EXPECT_EQ(look->icon->texture, look->winIcon);
    run(120);
    EXPECT_FALSE(settings.hasKey("PlayerCoins")) << "coins were paid";
    EXPECT_FALSE(settings.hasKey("EnemySkill"));
    EXPECT_FALSE(settings.hasKey("BirdHuntBestScore"));
}

struct LevelCase {
    int level; // -1: none chosen
    EnemyController::enemySkillLevels skill;
    const char* name;
    const char* line;
    int coins;
};

class LevelChoice : public DuelTest, public testing::WithParamInterface<LevelCase> {};

// The level chosen on the menu reaches the duel's enemy at its creation, is named on the HUD and the result
// panel, and multiplies the prize; none chosen leaves the scene's own enemy and the plain prize.
TEST_P(LevelChoice, TheChosenLevelIsTheEnemysIsNamedAndMultipliesThePrize) {
    const LevelCase c = GetParam();
    if (c.level >= 0)
        settings.setInt("EnemySkill", c.level);
    settings.setInt("PlayerCoins", 40);
    loadDuel();
    EXPECT_EQ(enemy().enemySkill, c.skill);
    EXPECT_EQ(textOf("Canvas/Hud/EnemyHealth/Name"),
              c.level >= 0 ? std::string{"Enemy: "} + c.name : "Enemy");
    // Won with 3 shots at 25 s: 600 coins before the level's share.
    constexpr double frame = 0.25;
    run(static_cast<int>((25 - 1 - frame) / frame), frame);
    match::state(runtime).playerArrowShot = 3;
    match::state(runtime).isEnemyDead = true;
    run(1 + static_cast<int>(1 / frame), frame);
    EXPECT_EQ(textOf("Canvas/ResultPanel/Card/Prize/PrizeLine"), "Prize Coins: " + std::to_string(c.coins));
    EXPECT_EQ(object("Canvas/ResultPanel/Card/LevelPrize").activeSelf(), c.level >= 0);
    if (c.level >= 0) {
        EXPECT_EQ(textOf("Canvas/ResultPanel/Card/LevelPrize"), c.line);
    }
    EXPECT_EQ(settings.getInt("PlayerCoins"), 40 + c.coins);
}

// Only a win is multiplied: a quick loss to the hardest enemy pays the plain prize, never more than a win.
TEST_F(DuelTest, ALossAtAChosenLevelPaysThePlainPrize) {
    settings.setInt("EnemySkill", 3);
    loadDuel();
    // Lost with 3 shots at 25 s: 400 coins.
    constexpr double frame = 0.25;
    run(static_cast<int>((25 - 1 - frame) / frame), frame);
    match::state(runtime).playerArrowShot = 3;
    match::state(runtime).isPlayerDead = true;
    run(1 + static_cast<int>(1 / frame), frame);
    EXPECT_EQ(textOf("Canvas/ResultPanel/Card/Prize/PrizeLine"), "Prize Coins: 400");
    EXPECT_FALSE(object("Canvas/ResultPanel/Card/LevelPrize").activeSelf());
    EXPECT_EQ(settings.getInt("PlayerCoins"), 400);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelChoice,
    testing::Values(LevelCase{-1, EnemyController::easy, "", "", 600},
                    LevelCase{0, EnemyController::easy, "Easy", "Easy level: coins x 1", 600},
                    LevelCase{1, EnemyController::normal, "Normal", "Normal level: coins x 1.5", 900},
                    LevelCase{2, EnemyController::hard, "Hard", "Hard level: coins x 3", 1800},
                    LevelCase{3, EnemyController::Deadeye, "Deadeye", "Deadeye level: coins x 8.5", 5100}),
    [](const auto& shown) {
        return shown.param.level < 0 ? std::string{"NoneChosen"} : std::string{shown.param.name};
    });
