#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class GameObject;

// Which object of a runtime a handle means: a slot of the runtime's object table and the generation the
// slot had when the object took it.
struct ObjectId {
    std::uint32_t index = 0;
    // 0 is never given out, so a default id means no object.
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

// The slots of one runtime's objects. An object takes a slot when it is made and gives it back when it is
// freed; the slot's generation then grows, so an older handle never finds the next object in that slot.
// Shared by the runtime and every handle to its objects, so a handle that outlives its runtime finds nothing.
class ObjectTable {
public:
    ObjectId add(GameObject& object);
    void remove(ObjectId id);
    // The object `id` names while it exists; null afterwards.
    GameObject* find(ObjectId id) const {
        if (id.index >= slots.size() || slots[id.index].generation != id.generation)
            return nullptr;
        return slots[id.index].object;
    }
    std::size_t slotCount() const { return slots.size(); }

private:
    struct Slot {
        GameObject* object = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> unused;
};

namespace refs {
ObjectId idOf(const GameObject& object);
std::shared_ptr<const ObjectTable> tableOf(const GameObject& object);
const GameObject& objectOf(const Component& component);
} // namespace refs

// A checked handle to a scene object or to a component: what a component keeps, beyond one call, of
// anything that is not its own (a target, a duelist, a designer field naming an object). It holds the
// object's id and generation and resolves to null once that object has been removed (at the end of the
// frame it was destroyed in), whatever removes it: a destroy, a scene load, the runtime going. A handle
// to a component lives as long as the component's object, which owns it. Resolve it with get() each time
// it is used; keep the raw pointer only for the length of the call.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target)
            point(*target);
    }
    Ref(T& target) { point(target); }
    // A handle to a derived component is a handle to its base.
    template <class U>
    requires(!std::is_same_v<U, T> && std::convertible_to<U*, T*>) Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    // The target while its object exists; null once it is gone or when the handle is empty.
    T* get() const { return table && table->find(id) ? target : nullptr; }
    // Throws std::logic_error when the target is gone, so a hook that trusts a dead handle fails with a
    // log line instead of touching freed memory.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* found = get();
        if (!found)
            throw std::logic_error("a handle's object is gone");
        return *found;
    }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { *this = Ref{}; }
    // Whether this handle names `other` and it still exists.
    bool refersTo(const T* other) const { return other && get() == other; }
    ObjectId objectId() const { return id; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    void point(T& to) {
        static_assert(std::is_same_v<std::remove_const_t<T>, GameObject> || std::is_base_of_v<Component, T>,
                      "a Ref names a GameObject or a component");
        const GameObject& object = objectOf(to);
        table = refs::tableOf(object);
        id = refs::idOf(object);
        target = &to;
    }
    static const GameObject& objectOf(T& to) {
        if constexpr (std::is_same_v<std::remove_const_t<T>, GameObject>)
            return to;
        else
            return refs::objectOf(to);
    }

    std::shared_ptr<const ObjectTable> table;
    ObjectId id;
    T* target = nullptr;
};

} // namespace engine
