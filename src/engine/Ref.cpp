#include "engine/Ref.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace engine {

ObjectId ObjectTable::add(GameObject& object) {
    std::uint32_t index = 0;
    if (unused.empty()) {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({nullptr, 1});
    } else {
        index = unused.back();
        unused.pop_back();
    }
    slots[index].object = &object;
    return {index, slots[index].generation};
}

void ObjectTable::remove(ObjectId id) {
    if (id.index >= slots.size() || slots[id.index].generation != id.generation)
        return;
    Slot& slot = slots[id.index];
    slot.object = nullptr;
    // Past the last generation the slot is retired rather than wrapped, so no old handle can match again.
    if (++slot.generation != 0)
        unused.push_back(id.index);
}

namespace refs {

ObjectId idOf(const GameObject& object) { return object.id(); }
std::shared_ptr<const ObjectTable> tableOf(const GameObject& object) {
    return object.runtime().objectTable();
}
const GameObject& objectOf(const Component& component) { return component.gameObject(); }

} // namespace refs

} // namespace engine
