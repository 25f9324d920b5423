#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers every component of the game, so scene files can name them.
void registerGameComponents(engine::ComponentRegistry& registry);
