#include "game/GameComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/sample/SampleSoundButton.h"
#include "game/sample/SampleTicker.h"

void registerGameComponents(engine::ComponentRegistry& registry) {
    registry.add<SampleSoundButton>();
    registry.add<SampleTicker>();
}
