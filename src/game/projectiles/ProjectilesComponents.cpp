/*
 * Adds the projectile component types to the registry one by one; a new component needs its own
 * line here before scene files can name it.
 */
#include "game/projectiles/ProjectilesComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/projectiles/AnimatedAtlas.h"
#include "game/projectiles/ExplosionAtlas.h"
#include "game/projectiles/MainLauncherController.h"
#include "game/projectiles/ProjectileTrail.h"
#include "game/projectiles/QuickDestroy.h"

void registerProjectilesComponents(engine::ComponentRegistry& registry) {
    registry.add<MainLauncherController>();
    registry.add<AnimatedAtlas>();
    registry.add<ExplosionAtlas>();
    registry.add<QuickDestroy>();
    registry.add<ProjectileTrail>();
}
