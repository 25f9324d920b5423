#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;

// An entity of the loaded scene: a name, a tag, a layer (0..31), an active flag, a transform and the
// components it owns. Objects are owned by the runtime; create them with Runtime::createObject or
// instantiate(), remove them with destroy(). Pointers to an object stay valid until the end of the frame
// in which it is removed; what is kept longer is a Ref, which then resolves to null.
class GameObject {
    // First, and together: what every frame reads of an object that moves (its transform, whether it is
    // active or going), so a flock of them costs as few cache lines each as it can.
    Runtime& owner;
    Transform ownTransform{*this};
    bool active = true;
    bool activeInTree = true;
    bool doomed = false;
    bool keepOnLoad = false;

public:
    GameObject(Runtime& runtime, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return ownTransform; }
    const Transform& transform() const { return ownTransform; }
    Runtime& runtime() const { return owner; }
    // Its slot and generation in the runtime's object table, for Ref.
    ObjectId id() const { return objectId; }

    bool activeSelf() const { return active; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const { return activeInTree; }
    // Switching off calls onDisable and stops the routines of every component below; switching on calls
    // onEnable (and awake, for components never woken).
    void setActive(bool active);

    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return parts; }

    // Adds a component; at run time its awake and onEnable run inside the call.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...), true));
    }
    Component& attach(std::unique_ptr<Component> component, bool wake);

    // Marked by destroy(): gone at the end of the frame.
    bool isBeingDestroyed() const { return doomed; }
    // Survives scene loads (a root object only; a child survives with its root).
    void dontDestroyOnLoad() { keepOnLoad = true; }
    bool survivesSceneLoad() const;

private:
    friend class Runtime;
    friend class Lifecycle;
    // Builds objects before any hook may run, so it sets flags without notifying.
    friend class SceneLoader;
    // Re-parenting changes what is active in the hierarchy.
    friend class Transform;

    // Works out activeInHierarchy again for this object and every object below it.
    void refreshActiveInHierarchy();
    // The object has a new parent: what it switched on or off with it hears so, as with setActive (components
    // never woken stay asleep).
    void reparented(bool wasActive);

    // Counts the objects of the run in the order they were made.
    std::uint64_t serial;
    ObjectId objectId;
    std::vector<std::unique_ptr<Component>> parts;
    double destroyAt = -1;
};

template <class T> T* GameObject::getComponent() const {
    for (const auto& part : parts)
        if (auto* found = dynamic_cast<T*>(part.get()))
            return found;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& part : parts)
        if (auto* match = dynamic_cast<T*>(part.get()))
            found.push_back(match);
    return found;
}

template <class T> T* GameObject::getComponentInChildren() const {
    if (T* own = getComponent<T>())
        return own;
    for (const Transform* child : ownTransform.children())
        if (T* found = child->gameObject().getComponentInChildren<T>())
            return found;
    return nullptr;
}

template <class T> T* Component::getComponent() const { return owner->getComponent<T>(); }

} // namespace engine
