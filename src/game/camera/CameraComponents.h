#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the camera subsystem's components, so scene files can name them.
void registerCameraComponents(engine::ComponentRegistry& registry);
