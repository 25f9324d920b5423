#pragma once

// The settings-store keys and scene names that the match components share.
namespace match {

inline constexpr const char* gameModeKey = "GAMEMODE";
inline constexpr const char* playerCoinsKey = "PlayerCoins";
inline constexpr const char* bestScoreKey = "BirdHuntBestScore";

inline constexpr int duelMode = 1;
inline constexpr int birdHuntMode = 2;

inline constexpr const char* duelScene = "Game";
inline constexpr const char* birdHuntScene = "BirdHunt";

// The game mode the menu stored: 1 the duel, 2 the bird hunt, 0 when it never chose.
int storedGameMode();
// The game mode being played: a match scene's own mode, whatever was stored (a scene loaded with no mode or
// another mode stored still plays its own, so no match stalls on a mode it cannot play); elsewhere the
// stored one.
int currentGameMode();

} // namespace match
