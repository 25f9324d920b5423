#include "game/projectiles/ProjectilesComponents.h"

#include "engine/ComponentRegistry.h"

void registerProjectilesComponents(engine::ComponentRegistry&) {}
