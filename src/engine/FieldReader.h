#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class Component;
class GameObject;
class SceneLoader;

// Fills the designer fields of a component from its JSON description. A field the component does not
// declare, or a value of the wrong kind, is a LoadError; references by name are queued on the loader and
// resolved once every object exists.
void readFields(SceneLoader& loader, GameObject& object, Component& component,
                const nlohmann::json& description);

} // namespace engine
