/*
 * Leaves the registry as it is, since the body is empty.
 */
#include "game/services/ServicesComponents.h"

#include "engine/ComponentRegistry.h"

void registerServicesComponents(engine::ComponentRegistry&) {}
