/*
 * Adds the six component types of the camera folder to the registry, scrolling and ground pieces
 * included; a type left out here cannot be named in a scene file.
 */
#include "game/camera/CameraComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/camera/CameraController.h"
#include "game/camera/CurvedGround.h"
#include "game/camera/KeepClear.h"
#include "game/camera/SimpleScroller.h"
#include "game/camera/StandOnGround.h"
#include "game/camera/TextureScroller.h"

void registerCameraComponents(engine::ComponentRegistry& registry) {
    registry.add<CameraController>();
    registry.add<CurvedGround>();
    registry.add<KeepClear>();
    registry.add<SimpleScroller>();
    registry.add<StandOnGround>();
    registry.add<TextureScroller>();
}
