/*
 * Adds the component types of the match to the registry it is handed, one call per type. ReplayBar
 * is not among them, since its own show() adds it to an object built in code and no scene file has
 * to name it.
 */
#include "game/match/MatchComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/match/BarDrain.h"
#include "game/match/EdgeMarker.h"
#include "game/match/FightLoadManager.h"
#include "game/match/FirstMatchHint.h"
#include "game/match/FloatingText.h"
#include "game/match/GameController.h"
#include "game/match/PauseManager.h"
#include "game/match/PrizeCounter.h"
#include "game/match/ResultLook.h"

void registerMatchComponents(engine::ComponentRegistry& registry) {
    registry.add<BarDrain>();
    registry.add<EdgeMarker>();
    registry.add<FightLoadManager>();
    registry.add<FirstMatchHint>();
    registry.add<FloatingText>();
    registry.add<GameController>();
    registry.add<PauseManager>();
    registry.add<PrizeCounter>();
    registry.add<ResultLook>();
}
