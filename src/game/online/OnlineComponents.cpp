/*
 * Adds the online duel and its HUD to the given registry of components.
 */
#include "game/online/OnlineComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/online/OnlineDuel.h"
#include "game/online/OnlineHud.h"

void registerOnlineComponents(engine::ComponentRegistry& registry) {
    registry.add<OnlineDuel>();
    registry.add<OnlineHud>();
}
