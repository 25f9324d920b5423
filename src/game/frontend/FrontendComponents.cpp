#include "game/frontend/FrontendComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/frontend/BeforeMainSceneLoad.h"
#include "game/frontend/DesktopPause.h"
#include "game/frontend/DialogAnimation.h"
#include "game/frontend/DifficultyRow.h"
#include "game/frontend/LoadingText.h"
#include "game/frontend/MenuController.h"
#include "game/frontend/RateSharePolicy.h"
#include "game/frontend/UpdateChecker.h"

void registerFrontendComponents(engine::ComponentRegistry& registry) {
    registry.add<Kestrel::BeforeMainSceneLoad>();
    registry.add<LoadingText>();
    registry.add<DialogAnimation>();
    registry.add<DifficultyRow>();
    registry.add<DesktopPause>();
    registry.add<MenuController>();
    registry.add<Kestrel::RateSharePolicy>();
    registry.add<kestrel::UpdateChecker>();
}
