#pragma once

#include "engine/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The component types that scene files may name, each with how to make one.
class ComponentRegistry {
public:
    template <class T> void add() {
        factories[std::string{T::typeId}] = [] { return std::make_unique<T>(); };
    }
    // Null when no type has that name.
    std::unique_ptr<Component> create(std::string_view typeName) const;

private:
    std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> factories;
};

// Registers the runtime's own components (physics, and what the presentation layer adds).
void registerEngineComponents(ComponentRegistry& registry);

} // namespace engine
