#include "game/match/MatchComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/match/FightLoadManager.h"
#include "game/match/GameController.h"
#include "game/match/PauseManager.h"
#include "game/match/WeaponRow.h"

void registerMatchComponents(engine::ComponentRegistry& registry) {
    registry.add<FightLoadManager>();
    registry.add<GameController>();
    registry.add<PauseManager>();
    registry.add<WeaponRow>();
}
