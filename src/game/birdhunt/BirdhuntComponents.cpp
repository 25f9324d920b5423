/*
 * Adds the bird hunt's four component types to the registry; a new one needs its own line before
 * scene files can name it.
 */
#include "game/birdhunt/BirdhuntComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/birdhunt/BirdSpawner.h"
#include "game/birdhunt/BirdsController.h"
#include "game/birdhunt/BonusTimePopup.h"
#include "game/birdhunt/FeatherBurst.h"

void registerBirdhuntComponents(engine::ComponentRegistry& registry) {
    registry.add<BirdSpawner>();
    registry.add<BirdsController>();
    registry.add<BonusTimePopup>();
    registry.add<FeatherBurst>();
}
