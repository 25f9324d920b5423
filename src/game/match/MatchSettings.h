#pragma once

// The settings-store keys and scene names that the match components share.
namespace match {

inline constexpr const char* gameModeKey = "GAMEMODE";
inline constexpr const char* playerCoinsKey = "PlayerCoins";
inline constexpr const char* bestScoreKey = "BirdHuntBestScore";

inline constexpr int duelMode = 1;
inline constexpr int birdHuntMode = 2;

// Seconds of one physics step, which the menu and the pause panel set when they are created.
inline constexpr float physicsStep = 0.002f;

// The game mode the menu stored: 1 the duel, 2 the bird hunt, 0 when it never chose.
int storedGameMode();

} // namespace match
