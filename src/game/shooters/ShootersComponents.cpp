/*
 * Passes each of the six component types to the registry as a template argument, so a new
 * component that scenes should name needs its header and an add line here.
 */
#include "game/shooters/ShootersComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/shooters/DemoCharacter.h"
#include "game/shooters/EnemyController.h"
#include "game/shooters/HitReaction.h"
#include "game/shooters/KeyboardAim.h"
#include "game/shooters/PlayerController.h"
#include "game/shooters/trajectoryPointController.h"

void registerShootersComponents(engine::ComponentRegistry& registry) {
    registry.add<PlayerController>();
    registry.add<KeyboardAim>();
    registry.add<EnemyController>();
    registry.add<HitReaction>();
    registry.add<trajectoryPointController>();
    registry.add<DemoCharacter>();
}
