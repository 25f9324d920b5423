#include "engine/GameObject.h"

#include "engine/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name) : name(std::move(name)), owner(runtime) {}

GameObject::~GameObject() = default;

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
    if (wake && activeInHierarchy()) {
        added.awoken = true;
        added.awake();
        if (added.isEnabled && !added.live && activeInHierarchy()) {
            added.live = true;
            added.onEnable();
        }
    }
    return added;
}

void GameObject::setActive(bool value) {
    if (active == value)
        return;
    const bool before = activeInHierarchy();
    active = value;
    if (before != activeInHierarchy())
        propagateActive(before);
}

void GameObject::propagateActive(bool wasActive) {
    const bool nowActive = !wasActive;
    // By index: a hook may add components to this object.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Component& part = *parts[i];
        if (nowActive) {
            if (!part.awoken) {
                part.awoken = true;
                part.awake();
            }
            if (part.isEnabled && !part.live) {
                part.live = true;
                part.onEnable();
            }
        } else {
            if (part.live) {
                part.live = false;
                part.onDisable();
            }
            owner.scheduler().stopAll(part);
        }
    }
    const std::vector<Transform*> children = ownTransform.children();
    for (Transform* child : children)
        if (child->gameObject().active)
            child->gameObject().propagateActive(wasActive);
}

} // namespace engine
