#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the services subsystem's components, so scene files can name them.
void registerServicesComponents(engine::ComponentRegistry& registry);
