#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class Component;

// The designer fields of a component with their current values, references by name: for debug dumps.
nlohmann::json dumpFields(Component& component);

} // namespace engine
