/*
 * Fills the registry with the game's component types, two samples directly and the rest through
 * one function per subsystem.
 */
#include "game/GameComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/birdhunt/BirdhuntComponents.h"
#include "game/camera/CameraComponents.h"
#include "game/frontend/FrontendComponents.h"
#include "game/hud/HudComponents.h"
#include "game/match/MatchComponents.h"
#include "game/projectiles/ProjectilesComponents.h"
#include "game/sample/SampleSoundButton.h"
#include "game/sample/SampleTicker.h"
#include "game/services/ServicesComponents.h"
#include "game/shooters/ShootersComponents.h"

void registerGameComponents(engine::ComponentRegistry& registry) {
    registry.add<SampleSoundButton>();
    registry.add<SampleTicker>();
    // Each subsystem keeps its own list, so a new component in one of them needs no change here,
    // but a new subsystem needs its call.
    registerMatchComponents(registry);
    registerShootersComponents(registry);
    registerProjectilesComponents(registry);
    registerCameraComponents(registry);
    registerHudComponents(registry);
    registerBirdhuntComponents(registry);
    registerFrontendComponents(registry);
    registerServicesComponents(registry);
}
