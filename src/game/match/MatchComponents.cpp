#include "game/match/MatchComponents.h"

#include "engine/ComponentRegistry.h"
<<<<<<< HEAD
#include "game/match/GameController.h"
#include "game/match/PauseManager.h"

void registerMatchComponents(engine::ComponentRegistry& registry) {
    registry.add<GameController>();
    registry.add<PauseManager>();
}
=======
#include "game/match/FightLoadManager.h"

void registerMatchComponents(engine::ComponentRegistry& registry) { registry.add<FightLoadManager>(); }
>>>>>>> hunt
