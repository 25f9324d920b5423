#include "game/match/MatchComponents.h"

#include "engine/ComponentRegistry.h"

void registerMatchComponents(engine::ComponentRegistry&) {}
