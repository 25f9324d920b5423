#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the match subsystem's components, so scene files can name them.
void registerMatchComponents(engine::ComponentRegistry& registry);
