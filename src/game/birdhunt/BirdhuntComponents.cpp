#include "game/birdhunt/BirdhuntComponents.h"

#include "engine/ComponentRegistry.h"

void registerBirdhuntComponents(engine::ComponentRegistry&) {}
