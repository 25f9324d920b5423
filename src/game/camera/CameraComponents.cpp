#include "game/camera/CameraComponents.h"

#include "engine/ComponentRegistry.h"

void registerCameraComponents(engine::ComponentRegistry&) {}
