/*
 * Declares the call that adds the online components to a registry.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

void registerOnlineComponents(engine::ComponentRegistry& registry);
