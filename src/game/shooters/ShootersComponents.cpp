#include "game/shooters/ShootersComponents.h"

#include "engine/ComponentRegistry.h"

void registerShootersComponents(engine::ComponentRegistry&) {}
