#include "game/match/MatchSettings.h"

#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

int match::storedGameMode() { return engine::Runtime::current().settings().getInt(gameModeKey); }
