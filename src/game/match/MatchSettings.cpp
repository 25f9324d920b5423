/*
 * Works out the mode from the active scene first and the stored setting second.
 */
#include "game/match/MatchSettings.h"

#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

int match::storedGameMode() { return engine::Runtime::current().settings().getInt(gameModeKey); }

int match::currentGameMode() {
    const std::string& scene = engine::Runtime::current().activeSceneName();
    // With 0 or 2 stored this scene plays as 1.
    if (scene == duelScene)
        return storedGameMode() == twoPlayersMode ? twoPlayersMode : duelMode;
    if (scene == birdHuntScene)
        return birdHuntMode;
    return storedGameMode();
}
