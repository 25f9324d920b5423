#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the birdhunt subsystem's components, so scene files can name them.
void registerBirdhuntComponents(engine::ComponentRegistry& registry);
