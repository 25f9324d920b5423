#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the frontend subsystem's components, so scene files can name them.
void registerFrontendComponents(engine::ComponentRegistry& registry);
