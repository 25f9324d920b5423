#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the match's presentation components (its HUD, the weapon row), so scene files can name them.
void registerHudComponents(engine::ComponentRegistry& registry);
