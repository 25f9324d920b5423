#include "game/projectiles/ProjectilesComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/projectiles/MainLauncherController.h"

void registerProjectilesComponents(engine::ComponentRegistry& registry) {
    registry.add<MainLauncherController>();
}
