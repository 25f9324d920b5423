#pragma once

#include "engine/Component.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class AudioClip;
class Prefab;
} // namespace engine

// The computer opponent of the duel. It stands at a random distance, waits for its turn, steps back after
// being hit, plays its aiming and throws at 61.5 degrees plus its skill's angle error; the projectile's speed
// lands a shot at exactly 61.5 degrees on the player, and it takes the wind. It holds the enemy's health and
// hands the turn on once the player's shot has landed. In the bird hunt it switches its own object off.
class EnemyController : public engine::Component {
public:
    static constexpr std::string_view typeId = "EnemyController";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    enum enemySkillLevels { easy = 0, normal = 1, hard = 2, Deadeye = 3 };
    // Each skill level with the name that scenes and reports give it, by number and so easiest first. The
    // settings store keeps the chosen level as its number: a new level goes at the end, after Deadeye.
    static constexpr auto skillLevelNames = std::to_array<std::pair<std::string_view, enemySkillLevels>>(
        {{"easy", easy}, {"normal", normal}, {"hard", hard}, {"Deadeye", Deadeye}});

    // The most wind of any level, force units: an online duel's wind stays within it, either way.
    static int windiestLevelWind();

    // Hands the turn on while the enemy lives; called by the player's projectile once it has come to rest.
    void changeTurns();
    void playRandomHitSound();

    enemySkillLevels enemySkill = easy;
    int enemyHealth = 100;
    int enemyCurrentHealth = 100;
    bool moveAfterEachHit = true;
    // The player's last shot hurt the enemy: it steps back before its next shot.
    bool gotLastHit = false;

    engine::Prefab* arrow = nullptr;
    engine::Ref<engine::GameObject> enemyTurnPivot;
    engine::Ref<engine::GameObject> enemyShootPosition;
    std::vector<engine::AudioClip*> shootSfx;
    std::vector<engine::AudioClip*> hitSfx;

    // The launch angle before the skill's error, degrees; a shot at exactly this angle lands on the player.
    static constexpr float baseShootAngle = 61.5f;

private:
    void setStartingPosition();
    engine::Routine shootArrow();
    engine::Routine reactiveEnemyShoot();
    engine::Routine resetBodyRotation();

    float shootAngleError = 0;
    engine::Ref<engine::GameObject> gc;
    engine::Ref<engine::GameObject> cam;
    bool canShoot = false;
};
