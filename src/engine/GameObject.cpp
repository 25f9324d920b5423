#include "engine/GameObject.h"

#include "engine/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name)
    : name(std::move(name)), owner(runtime), objectId(runtime.objectSlots->add(*this)) {}

GameObject::~GameObject() { owner.objectSlots->remove(objectId); }

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &ownTransform; t; t = t->parent())
        if (!t->gameObject().active)
            return false;
    return true;
}

bool GameObject::survivesSceneLoad() const {
    const Transform* root = &ownTransform;
    while (root->parent())
        root = root->parent();
    return root->gameObject().keepOnLoad;
}

Component& GameObject::attach(std::unique_ptr<Component> component, bool wake) {
    component->owner = this;
    Component& added = *component;
    parts.push_back(std::move(component));
    if (wake)
        owner.lifecycle.wake({this});
    return added;
}

void GameObject::setActive(bool value) {
    if (active == value)
        return;
    const bool before = activeInHierarchy();
    active = value;
    if (before == activeInHierarchy())
        return;
    if (value)
        owner.lifecycle.wake(Lifecycle::activeSubtree(*this));
    else
        owner.lifecycle.deactivate(*this);
}

} // namespace engine
