#pragma once

namespace engine {
class Runtime;
}

// The player's own settings, kept in the settings store. Volumes are whole percents, 0 to 100.
inline constexpr const char* musicVolumeKey = "MusicVolume";
inline constexpr const char* effectsVolumeKey = "EffectsVolume";
inline constexpr const char* soundMutedKey = "SoundMuted";
// 1 opens the game in fullscreen; the app follows a change of it at once.
inline constexpr const char* fullscreenKey = "WindowFullscreen";
inline constexpr int fullVolume = 100;

// A stored volume, read as 0..100 whatever the store holds (missing is full).
int storedVolume(engine::Runtime& runtime, const char* key);
// Hands the stored volumes and mute to the run's sound output; at start, and after every change.
void applySoundSettings(engine::Runtime& runtime);
