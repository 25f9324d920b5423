/*
 * Moves components through their life by flags that guard each hook: awoken and started are set
 * once, while live flips with every enable and disable. A live component sits either in the
 * waiting list or, once started, in the update lists its idle flags allow. Flags and lists change
 * before the hook runs, so a hook that calls back in here meets the new state.
 */
#include "engine/Lifecycle.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace engine {

void Lifecycle::wake(const std::vector<GameObject*>& objects) {
    // By index: a hook may add components to the object it runs on.
    for (GameObject* object : objects)
        for (std::size_t i = 0; i < object->parts.size() && object->activeInHierarchy(); ++i)
            if (Component& part = *object->parts[i]; !part.awoken) {
                // Set first, so a nested wake from inside awake() cannot run it a second time.
                part.awoken = true;
                call(part, "awake", [&] { part.awake(); });
            }
    for (GameObject* object : objects)
        for (std::size_t i = 0; i < object->parts.size() && object->activeInHierarchy(); ++i)
            enable(*object->parts[i]);
}

void Lifecycle::deactivate(GameObject& object) {
    // Stops as soon as an onDisable hook makes the object active again.
    for (std::size_t i = 0; i < object.parts.size() && !object.activeInHierarchy(); ++i) {
        Component& part = *object.parts[i];
        disable(part);
        routines.stopAll(part);
    }
    // A copy, since hooks run below may change the list of children. A child switched off itself
    // is skipped with its subtree, which was already inactive.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children)
        if (child->gameObject().active)
            deactivate(child->gameObject());
}

void Lifecycle::joinFrame(Component& part) {
    if (!part.started) {
        waitingToStart.add(part);
        return;
    }
    if (!part.idleUpdate)
        withUpdate.add(part);
    if (!part.idleLateUpdate)
        withLateUpdate.add(part);
}

void Lifecycle::leaveFrame(Component& part) {
    waitingToStart.remove(part);
    withUpdate.remove(part);
    withLateUpdate.remove(part);
}

void Lifecycle::enable(Component& part) {
    if (part.awoken && part.isEnabled && !part.live && part.owner->activeInHierarchy()) {
        // If onEnable switches the component off again, disable() finds it live and can undo the
        // joining.
        part.live = true;
        joinFrame(part);
        call(part, "onEnable", [&] { part.onEnable(); });
    }
}

void Lifecycle::disable(Component& part) {
    if (part.live) {
        part.live = false;
        leaveFrame(part);
        call(part, "onDisable", [&] { part.onDisable(); });
    }
}

void Lifecycle::start(Component& part) {
    if (!part.started && part.isActiveAndEnabled()) {
        part.started = true;
        waitingToStart.remove(part);
        // When not live yet, it joins no list here; a later enable() sees started and puts it
        // straight into the update lists.
        if (part.live)
            joinFrame(part);
        call(part, "start", [&] { part.start(); });
    }
}

void Lifecycle::farewell(GameObject& object) {
    for (std::size_t i = 0; i < object.parts.size(); ++i) {
        Component& part = *object.parts[i];
        disable(part);
        routines.stopAll(part);
        // A component that never woke gets no onDestroy.
        if (part.awoken)
            call(part, "onDestroy", [&] { part.onDestroy(); });
    }
}

void Lifecycle::reportFault(const Component& part, std::string_view hook, std::string_view error) {
    logError(part.gameObject().name + ": " + std::string{part.typeName()} + "." + std::string{hook} +
             " failed: " + std::string{error});
}

std::vector<GameObject*> Lifecycle::activeSubtree(GameObject& root) {
    std::vector<GameObject*> found{&root};
    // The list grows while it is walked, hence the index. A root with children A and B, and C
    // under A, gives root, A, B, C.
    for (std::size_t i = 0; i < found.size(); ++i)
        for (Transform* child : found[i]->transform().children())
            if (child->gameObject().activeSelf())
                found.push_back(&child->gameObject());
    return found;
}

} // namespace engine
