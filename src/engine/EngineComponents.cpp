#include "engine/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
    registry.add<Rigidbody>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
}

} // namespace engine
