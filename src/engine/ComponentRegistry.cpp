/*
 * Finds the factory stored under a type name and runs it for a new component.
 */
#include "engine/ComponentRegistry.h"

namespace engine {

std::unique_ptr<Component> ComponentRegistry::create(std::string_view typeName) const {
    const auto found = factories.find(typeName);
    return found == factories.end() ? nullptr : found->second();
}

} // namespace engine
