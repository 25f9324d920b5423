#include "game/camera/CameraComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/camera/CameraController.h"

void registerCameraComponents(engine::ComponentRegistry& registry) { registry.add<CameraController>(); }
