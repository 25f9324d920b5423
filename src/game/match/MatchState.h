#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Runtime.h"

#include <cstdint>
#include <string>

namespace match {

// What the latest duel shot did, as its projectile's hit code found it: the zone hit ("head", "body",
// "leg", or "miss" for the ground, a rock, a bomb's blast that reached nobody or a shot that left the play
// area), the damage it took from the one hit and where it came down.
struct ShotRecord {
    std::string zone = "miss";
    int damage = 0;
    engine::Vec2 landing{0};
    // Shots of duel projectiles that have come down in this run, so a reader tells a new one from the last.
    std::uint64_t count = 0;
};

// What the components of one match share, one value each per run of the app: kept in the run's own
// runtime, so many matches in one process never see each other's. Values survive scene loads; each is reset
// where its comment says.
struct MatchState {
    // Reset where a match starts (the match controller's creation), except bonusTime, which stays.
    int gameMode = 0;
    bool isArrowInScene = false;
    bool gameIsStarted = false;
    bool gameIsFinished = false;
    bool noMoreShooting = false;
    int round = 0;
    bool playersTurn = false;
    bool enemysTurn = false;
    std::string whosTurn;
    int playerCoins = 0;
    int playerArrowShot = 0;
    int birdsHit = 0;
    // Seconds a bird hit adds to the hunt.
    int bonusTime = 3;
    // Seconds the hunt lasts, counted from the scene's load.
    float gameTimer = 0;

    // True once the player's health has reached 0; reset when a player figure is created.
    bool isPlayerDead = false;
    // The sideways push of every enemy shot along +x, force units; drawn by skill when an enemy is created.
    float fakeWindPower = 0;
    // True once the enemy's health has reached 0; reset when an enemy figure is created.
    bool isEnemyDead = false;

    // True while paused; nothing reads it.
    bool isGamePaused = false;
    // The player may aim and shoot only while true; opened when a pause panel is created.
    bool enableInput = false;

    // The damage of the projectile most recently created; one flies at a time.
    int damage = 0;

    // An online duel, refereed by the server, which hears launches alone: every throw of both sides takes
    // the wind (fakeWindPower, drawn by the server for each turn), not the enemy's alone, and no tap
    // detonates a bomb in the air.
    bool refereed = false;
    ShotRecord lastShot;
};

inline MatchState& state(engine::Runtime& runtime) { return runtime.state<MatchState>(); }
inline MatchState& state(const engine::Component& part) { return state(part.gameObject().runtime()); }

} // namespace match
