#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the projectiles subsystem's components, so scene files can name them.
void registerProjectilesComponents(engine::ComponentRegistry& registry);
