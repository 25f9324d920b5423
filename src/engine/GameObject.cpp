/*
 * Caches whether each object and all its ancestors are active, and turns changes of that flag into
 * lifecycle calls. setActive and reparented refresh the subtree first, then act only if this
 * object's flag changed. The runtime must outlive its objects, whose destructors give back their
 * slots.
 */
#include "engine/GameObject.h"

#include "engine/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name)
    : owner(runtime), name(std::move(name)), serial(runtime.objectsMade++),
      objectId(runtime.objectSlots->add(*this)) {}

GameObject::~GameObject() { owner.objectSlots->remove(objectId); }

void GameObject::refreshActiveInHierarchy() {
    const Transform* parent = ownTransform.parent();
    activeInTree = active && (!parent || parent->gameObject().activeInTree);
    // Children come after this object's flag is set, because each reads its parent's.
    for (Transform* child : ownTransform.children())
        child->gameObject().refreshActiveInHierarchy();
}

bool GameObject::survivesSceneLoad() const {
    const Transform* root = &ownTransform;
    while (root->parent())
        root = root->parent();
    return root->gameObject().keepOnLoad;
}

// The order uses the part count before the push: object 3's second part gets 3 * 1048576 + 1 =
// 3145729.
Component& GameObject::attach(std::unique_ptr<Component> component, bool wake) {
    component->owner = this;
    // Parts of one object never number near a million.
    component->order = (serial << 20) | parts.size();
    Component& added = *component;
    parts.push_back(std::move(component));
    if (wake)
        owner.lifecycle.wake({this});
    return added;
}

void GameObject::reparented(bool wasActive) {
    refreshActiveInHierarchy();
    if (wasActive == activeInTree || doomed)
        return;
    if (activeInTree) {
        // Size and active state are read again each round, since enabling a part may change
        // either.
        for (GameObject* object : Lifecycle::activeSubtree(*this))
            for (std::size_t i = 0; i < object->parts.size() && object->activeInHierarchy(); ++i)
                owner.lifecycle.enable(*object->parts[i]);
    } else {
        owner.lifecycle.deactivate(*this);
    }
}

void GameObject::setActive(bool value) {
    if (active == value)
        return;
    const bool before = activeInHierarchy();
    active = value;
    refreshActiveInHierarchy();
    // Under an inactive parent only the object's own switch changes, with no lifecycle call.
    if (before == activeInHierarchy())
        return;
    if (value)
        owner.lifecycle.wake(Lifecycle::activeSubtree(*this));
    else
        owner.lifecycle.deactivate(*this);
}

} // namespace engine
