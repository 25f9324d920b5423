#pragma once

#include "engine/HookList.h"

#include <exception>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scheduler;

// The one path of each step in a component's life: awake, onEnable, start, onDisable and onDestroy. Scene
// loads, instantiate, addComponent, setActive, setEnabled and removal all come here; only here are the
// life flags set and those hooks called. The per-frame hooks (update, lateUpdate), contacts and focus are
// called by the runtime's frame, each through call(). Every step checks again before each hook, because a
// hook may switch any object off or on.
class Lifecycle {
public:
    explicit Lifecycle(Scheduler& routines) : routines(routines) {}

    // Awakes every component not yet woken of those objects that are active in the hierarchy, then calls
    // onEnable on each enabled one: all awakes first, so an onEnable finds its neighbours ready.
    void wake(const std::vector<GameObject*>& objects);
    // The object has just stopped being active in the hierarchy: onDisable and its routines stopped, for
    // it and every object below it that was active.
    void deactivate(GameObject& object);
    // onEnable once the component is woken, enabled, active in the hierarchy and not enabled already.
    void enable(Component& part);
    // onDisable if onEnable ran without a matching onDisable.
    void disable(Component& part);
    // start, once, before the component's first update.
    void start(Component& part);
    // The object goes: onDisable, its routines stopped, onDestroy.
    void farewell(GameObject& object);

    // The object and every object below it that is active itself, parents first.
    static std::vector<GameObject*> activeSubtree(GameObject& root);

    // Components enabled now that have started, and so take part in the frame: those with an update, and
    // those with a lateUpdate (a component whose base hook ran leaves the list for good).
    HookList& updating() { return withUpdate; }
    HookList& lateUpdating() { return withLateUpdate; }
    // Components enabled now that have not started.
    HookList& unstarted() { return waitingToStart; }

    // Runs one hook of the component. A hook that throws costs one log line naming the object, the
    // component, the hook and the error; the frame goes on, as it would for a hook that returned.
    template <class Hook> static void call(Component& part, std::string_view hook, Hook&& run) {
        try {
            run();
        } catch (const std::exception& error) {
            reportFault(part, hook, error.what());
        } catch (...) {
            reportFault(part, hook, "an exception that is no std::exception");
        }
    }
    static void reportFault(const Component& part, std::string_view hook, std::string_view error);

private:
    void joinFrame(Component& part);
    void leaveFrame(Component& part);

    Scheduler& routines;
    HookList withUpdate;
    HookList withLateUpdate;
    HookList waitingToStart;
};

} // namespace engine
