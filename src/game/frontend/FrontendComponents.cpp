#include "game/frontend/FrontendComponents.h"

#include "engine/ComponentRegistry.h"

void registerFrontendComponents(engine::ComponentRegistry&) {}
