#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// A template: the description of an object tree, copied by instantiate(). Loaded once per name from
// assets/prefabs/NAME.json and kept for the whole run.
class Prefab {
public:
    Prefab(std::string name, std::string file, nlohmann::json description)
        : name(std::move(name)), file(std::move(file)), description(std::move(description)) {}

    const std::string name;
    const std::string file;
    const nlohmann::json description;
};

} // namespace engine
