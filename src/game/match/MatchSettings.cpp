/*
 * Works out which mode is played. The duel scene turns any stored mode but 3 into 1, so a stored 2
 * plays as 1 there.
 */
#include "game/match/MatchSettings.h"

#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

int match::storedGameMode(engine::Runtime& runtime) { return runtime.settings().getInt(gameModeKey); }

int match::currentGameMode(engine::Runtime& runtime) {
    const std::string& scene = runtime.activeSceneName();
    if (scene == duelScene)
        return storedGameMode(runtime) == twoPlayersMode ? twoPlayersMode : duelMode;
    if (scene == birdHuntScene)
        return birdHuntMode;
    return storedGameMode(runtime);
}
