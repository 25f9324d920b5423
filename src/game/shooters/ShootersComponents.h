#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the shooters subsystem's components, so scene files can name them.
void registerShootersComponents(engine::ComponentRegistry& registry);
