/*
 * Reads the player's sound settings from the store and passes them to the sound output as
 * fractions.
 */
#include "game/frontend/PlayerSettings.h"

#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

#include <algorithm>

int storedVolume(engine::Runtime& runtime, const char* key) {
    // A stored 140 reads as 100, and -5 as 0.
    return std::clamp(runtime.settings().getInt(key, fullVolume), 0, fullVolume);
}

void applySoundSettings(engine::Runtime& runtime) {
    engine::SoundOutput& sound = runtime.sound();
    // The cast comes before the division: 45 gives 0.45, where whole numbers would give 0.
    sound.setKindVolume(engine::SoundKind::Music,
                        static_cast<float>(storedVolume(runtime, musicVolumeKey)) / fullVolume);
    sound.setKindVolume(engine::SoundKind::Effects,
                        static_cast<float>(storedVolume(runtime, effectsVolumeKey)) / fullVolume);
    sound.setMuted(runtime.settings().getInt(soundMutedKey) != 0);
}
