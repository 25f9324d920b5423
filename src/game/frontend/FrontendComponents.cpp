/*
 * Adds each frontend component's class to the engine's registry, one call per type. The template
 * calls take the types themselves, so a new component needs both its header included above and a
 * line in this function.
 */
#include "game/frontend/FrontendComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/frontend/AchievementBanner.h"
#include "game/frontend/AchievementCounter.h"
#include "game/frontend/AchievementsPanel.h"
#include "game/frontend/BeforeMainSceneLoad.h"
#include "game/frontend/DailyCard.h"
#include "game/frontend/DailyDuel.h"
#include "game/frontend/DesktopPause.h"
#include "game/frontend/DialogAnimation.h"
#include "game/frontend/DifficultyRow.h"
#include "game/frontend/LoadingText.h"
#include "game/frontend/MenuController.h"
#include "game/frontend/OnlinePanel.h"
#include "game/frontend/OpenPanelButton.h"
#include "game/frontend/QuitDialog.h"
#include "game/frontend/RateSharePolicy.h"
#include "game/frontend/SettingsPanel.h"
#include "game/frontend/UpdateChecker.h"
#include "game/frontend/VersionLabel.h"

void registerFrontendComponents(engine::ComponentRegistry& registry) {
    // ModalPanel has no line of its own: it declares no typeId and serves as the base of panels
    // such as AchievementsPanel.
    registry.add<Kestrel::BeforeMainSceneLoad>();
    registry.add<LoadingText>();
    registry.add<DialogAnimation>();
    registry.add<DifficultyRow>();
    registry.add<DesktopPause>();
    registry.add<MenuController>();
    registry.add<Kestrel::RateSharePolicy>();
    // The lower-case `kestrel` is a different namespace from the `Kestrel` used above, since C++
    // names are case-sensitive.
    registry.add<kestrel::UpdateChecker>();
    registry.add<SettingsPanel>();
    registry.add<QuitDialog>();
    registry.add<OnlinePanel>();
    registry.add<OpenPanelButton>();
    registry.add<VersionLabel>();
    registry.add<AchievementBanner>();
    registry.add<AchievementsPanel>();
    registry.add<DailyCard>();
    registry.add<AchievementCounter>();
    registry.add<DailyDuel>();
}
