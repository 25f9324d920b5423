#pragma once

namespace engine {
class Runtime;
}

// The settings-store keys and scene names that the match components share.
namespace match {

inline constexpr const char* gameModeKey = "GAMEMODE";
inline constexpr const char* playerCoinsKey = "PlayerCoins";
inline constexpr const char* bestScoreKey = "BirdHuntBestScore";

inline constexpr int duelMode = 1;
inline constexpr int birdHuntMode = 2;
// Two people on one device, each aiming one figure of the duel scene in turn.
inline constexpr int twoPlayersMode = 3;

// Whether the mode plays the duel's turns: against the computer or between two players.
constexpr bool playsTurns(int mode) { return mode == duelMode || mode == twoPlayersMode; }

// Seconds of one physics step, which the menu and the pause panel set when they are created.
inline constexpr float physicsStep = 0.002f;
inline constexpr const char* duelScene = "Game";
inline constexpr const char* birdHuntScene = "BirdHunt";

// The game mode the menu stored: 1 the duel, 2 the bird hunt, 3 two players, 0 when it never chose.
int storedGameMode(engine::Runtime& runtime);
// The game mode being played: a match scene's own mode, whatever was stored (a scene loaded with no mode or
// another mode stored still plays its own, so no match stalls on a mode it cannot play; the duel scene's
// modes are the duel and two players); elsewhere the stored one.
int currentGameMode(engine::Runtime& runtime);

} // namespace match
