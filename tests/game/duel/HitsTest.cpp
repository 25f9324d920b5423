#include "DuelFixture.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/MatchState.h"

namespace {

struct HitCase {
    const char* prefab;
    const char* zone;
    int damage;
    // Arrows, swords and axes stick in with blood; bombs and grenades explode.
    bool explodes;
};

const HitCase hitCases[] = {
    {"Arrow", "Torso", 25, false}, {"Arrow", "Head", 25, false},  {"Arrow", "Legs", 25, false},
    {"Sword", "Torso", 50, false}, {"Sword", "Head", 50, false},  {"Axe", "Legs", 30, false},
    {"Axe", "Torso", 30, false},   {"Grenade", "Head", 35, true}, {"Grenade", "Torso", 35, true},
    {"Bomb", "Torso", 20, true},   {"Bomb", "Legs", 20, true},
};

} // namespace

class HitTest : public DuelTest, public testing::WithParamInterface<HitCase> {};

// Thrown from two units in front of the zone, the projectile arrives after the 0.1 s contact delay.
TEST_P(HitTest, EachKindTakesItsDamageFromTheZoneItHitsAndHandsTheTurnOver) {
    const HitCase hit = GetParam();
    loadDuel();
    // On a crest of the curved ground, where nothing rises between the throw and the legs.
    object("Enemy").transform().setPosition({41.667f, 0, 0});
    run(1);
    engine::GameObject& zone = object(std::string{"Enemy/"} + hit.zone);
    const engine::Vec3 at = zone.transform().position() + engine::Vec3{-2, 0, 0};
    MainLauncherController& shot = throwCopy(hit.prefab, at, 0, {1.0f, 0.09f, 0});
    engine::GameObject& projectile = shot.gameObject();
    match::state(runtime).isArrowInScene = true;
    ASSERT_TRUE(runUntil([this] { return enemy().enemyCurrentHealth < 100; }, 60));

    EXPECT_EQ(enemy().enemyCurrentHealth, 100 - hit.damage);
    EXPECT_TRUE(enemy().gotLastHit);
    EXPECT_FALSE(match::state(runtime).isArrowInScene);
    EXPECT_EQ(match::state(runtime).round, 2) << "the enemy's changeTurns starts the next round";
    EXPECT_EQ(runtime.find("BloodFX") != nullptr, !hit.explodes);
    EXPECT_EQ(runtime.find("Explosion") != nullptr, hit.explodes);
    if (!hit.explodes) {
        EXPECT_TRUE(shot.stopUpdate);
        EXPECT_EQ(projectile.transform().parent(), &object("Enemy/Figure").transform())
            << "it sticks in the figure the zone belongs to";
        run(120);
        EXPECT_EQ(runtime.find("BloodFX"), nullptr) << "blood goes after 1.5 s";
    }
}

INSTANTIATE_TEST_SUITE_P(DamageTable, HitTest, testing::ValuesIn(hitCases), [](const auto& param) {
    return std::string{param.param.prefab} + "On" + param.param.zone;
});

// Whether a projectile stops where it touches is its kind's, not its template's tag: a template tagged
// after itself lands on the ground, or hits a figure, and hands the turn over as the kind it copies does.
struct LandingCase {
    const char* prefab;
    const char* tag;
    bool onTheGround;
    int damage;
};

const LandingCase landingCases[] = {
    {"Axe", "hatchet", true, 0},
    {"Axe", "hatchet", false, 30},
    {"Grenade", "grenade", true, 0},
};

class LandingTest : public DuelTest, public testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, AKindLandsAndHitsByItsRowInTheWeaponTableWhateverItsTag) {
    const LandingCase trial = GetParam();
    loadDuel();
    object("Enemy").transform().setPosition({41.667f, 0, 0});
    run(1);
    const engine::Vec3 torso = object("Enemy/Torso").transform().position();
    MainLauncherController& shot =
        trial.onTheGround ? throwCopy(trial.prefab, {1.5f, 1.2f, 0}, 0, {0.05f, 0, 0})
                          : throwCopy(trial.prefab, torso + engine::Vec3{-2, 0, 0}, 0, {1.0f, 0.09f, 0});
    shot.gameObject().tag = trial.tag;
    match::state(runtime).isArrowInScene = true;
    ASSERT_TRUE(runUntil([&] { return !match::state(runtime).isArrowInScene; }, 120)) << "it holds the turn";
    EXPECT_EQ(match::state(runtime).round, 2) << "the turn is handed over";
    EXPECT_EQ(enemy().enemyCurrentHealth, 100 - trial.damage);
}

INSTANTIATE_TEST_SUITE_P(WeaponTable, LandingTest, testing::ValuesIn(landingCases), [](const auto& param) {
    return std::string{param.param.prefab} + (param.param.onTheGround ? "OnTheGround" : "OnTheEnemy");
});

TEST_F(DuelTest, TheEnemysArrowOnThePlayerBleedsAndGivesThePlayerTheTurn) {
    loadDuel();
    const engine::Vec3 torso = object("Player/Torso").transform().position();
    throwCopy("Arrow", torso + engine::Vec3{2, 0, 0}, 0, {-1.0f, 0.09f, 0});
    ASSERT_TRUE(runUntil([this] { return player().playerCurrentHealth < 100; }, 60));
    EXPECT_EQ(player().playerCurrentHealth, 75);
    EXPECT_NE(runtime.find("BloodFX"), nullptr);
    EXPECT_EQ(match::state(runtime).round, 2);
}

TEST_F(DuelTest, AContactWithinATenthOfASecondOfTheLaunchIsIgnored) {
    engine::LogCapture log;
    loadDuel();
    const engine::Vec3 torso = object("Enemy/Torso").transform().position();
    MainLauncherController& shot = throwCopy("Arrow", torso + engine::Vec3{-0.35f, 0, 0}, 0, {0.3f, 0, 0});
    run(12);
    EXPECT_TRUE(log.contains("Can't check for collision at this moment!"));
    EXPECT_EQ(enemy().enemyCurrentHealth, 100);
    EXPECT_FALSE(shot.stopUpdate);
}

// A post with no tag of interest holds the contact window; the ground it drops onto a moment later is
// never resolved, so the arrow lies loose and the turn stays.
TEST_F(DuelTest, AContactDuringTheHalfSecondWindowIsDropped) {
    loadDuel();
    // Just above the curved ground, which lies at about 0.15 where the arrow falls.
    addCollider("Post", "Untagged", {4, 1.5f, 0}, {0.2f, 3, 1});
    match::state(runtime).isArrowInScene = true;
    MainLauncherController& shot = throwCopy("Arrow", {1.5f, 0.6f, 0}, 0, {0.9f, 0, 0});
    run(40);
    EXPECT_FALSE(shot.stopUpdate);
    EXPECT_TRUE(match::state(runtime).isArrowInScene);
    EXPECT_EQ(match::state(runtime).round, 1);
    EXPECT_LT(shot.transform().position().y, 0.45f) << "it dropped to the ground";
}

struct BlastCase {
    float distance;
    int health;
};

class BlastTest : public DuelTest, public testing::WithParamInterface<BlastCase> {};

TEST_P(BlastTest, ATapDetonatesABombInFlightAndHurtsAnEnemyWithinThreeUnits) {
    loadDuel();
    const engine::Vec3 target = object("Enemy").transform().position();
    MainLauncherController& bomb =
        throwCopy("Bomb", target - engine::Vec3{GetParam().distance, 0, 0}, 0, {0, 0, 0});
    bomb.getComponent<engine::Rigidbody>()->setUseGravity(false);
    match::state(runtime).isArrowInScene = true;
    run(2);
    pointer.press(runtime.clock().frameCount() + 1, {100, 100});
    run(2);
    EXPECT_EQ(enemy().enemyCurrentHealth, GetParam().health);
    EXPECT_NE(runtime.find("Explosion"), nullptr);
    EXPECT_FALSE(match::state(runtime).isArrowInScene);
    EXPECT_EQ(match::state(runtime).round, 2) << "the turn passes whether or not the blast hurt";
    EXPECT_EQ(runtime.find("Bomb"), nullptr) << "the bomb is gone";
}

INSTANTIATE_TEST_SUITE_P(Radius, BlastTest, testing::Values(BlastCase{3.0f, 60}, BlastCase{3.01f, 100}));

// With the enemy switched off (as in the bird hunt) a zone hit or a blast harms nobody and passes no turn.
TEST_F(DuelTest, WithoutAnEnemyAZoneHitOrABlastHandsNoTurnOver) {
    loadDuel();
    object("Enemy").setActive(false);
    // In open air above the curved ground.
    addCollider("StrayZone", "enemyBody", {10, 3, 0}, {0.6f, 0.8f, 1});
    MainLauncherController& arrow = throwCopy("Arrow", {8, 3, 0}, 0, {1.0f, 0.09f, 0});
    match::state(runtime).isArrowInScene = true;
    ASSERT_TRUE(runUntil([&arrow] { return arrow.stopUpdate; }, 60));
    EXPECT_FALSE(match::state(runtime).isArrowInScene);

    MainLauncherController& bomb = throwCopy("Bomb", {5, 5, 0}, 0, {0, 0, 0});
    bomb.getComponent<engine::Rigidbody>()->setUseGravity(false);
    run(2);
    pointer.press(runtime.clock().frameCount() + 1, {100, 100});
    run(2);
    EXPECT_NE(runtime.find("Explosion"), nullptr);
    EXPECT_EQ(match::state(runtime).round, 1);
}

// It went without landing: the turn ends as a miss, and the enemy shoots next.
TEST_F(DuelTest, AProjectileBelowTheFloorOfThePlayAreaIsRemovedAtOnceAndEndsItsTurn) {
    loadDuel();
    match::state(runtime).isArrowInScene = true;
    throwCopy("Arrow", {-30, -8.01f, 0}, 0, {0, 0, 0});
    run(2);
    EXPECT_EQ(runtime.find("Arrow"), nullptr);
    EXPECT_FALSE(match::state(runtime).isArrowInScene);
    EXPECT_EQ(match::state(runtime).round, 2);
    EXPECT_TRUE(match::state(runtime).enemysTurn);
}
