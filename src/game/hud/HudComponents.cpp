/*
 * Adds each HUD component type to the registry the caller passes in.
 */
#include "game/hud/HudComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/hud/MatchHud.h"
#include "game/hud/WeaponRow.h"

void registerHudComponents(engine::ComponentRegistry& registry) {
    registry.add<MatchHud>();
    registry.add<WeaponRow>();
}
