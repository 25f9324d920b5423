#include "game/match/MatchComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/match/FightLoadManager.h"

void registerMatchComponents(engine::ComponentRegistry& registry) { registry.add<FightLoadManager>(); }
