#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string_view>

namespace engine {

class Collision;
class Fields;
class GameObject;
class Transform;

// The base of every behaviour. All hooks are optional and run on the main thread:
//   awake        once, when the object is created (for a loaded scene: after every object exists)
//   onEnable     when the component becomes active and enabled, right after awake the first time
//   start        once, before the component's first frame; objects created mid-frame start next frame
//   update       every frame, after physics
//   lateUpdate   every frame, after every update and the routines resumed after it
//   onCollisionEnter   when one of the object's colliders first touches another
//   onDisable    when it stops being active and enabled, and before onDestroy
//   onDestroy    when the object is removed at the end of a frame
//   onApplicationFocus   when the app gains (true) or loses (false) focus
//
// Each concrete component names itself with `static constexpr std::string_view typeId` and returns it from
// typeName(); the scene loader creates components by that name.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual std::string_view typeName() const = 0;
    // Declares the designer fields: each one once, by name, with its member (the member's initial value is
    // its default).
    virtual void fields(Fields&) {}

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // A component that keeps these two is called once and then no more: the frame walks only those with
    // something to do.
    virtual void update() { idleUpdate = true; }
    virtual void lateUpdate() { idleLateUpdate = true; }
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool) {}

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

    bool enabled() const { return isEnabled; }
    // Switching a component off calls onDisable and stops its update hooks; its routines go on.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* getComponent() const;

    // Starts one of this component's routines, owned by it; it runs at once up to its first wait. A
    // routine of another component is refused with std::logic_error: start it on that component, so it
    // ends with the object whose members it runs.
    RoutineHandle startRoutine(Routine routine);
    void stopAllRoutines();

    // Where the frame's walks meet this component: its object's creation, then its place on the object.
    std::uint64_t walkOrder() const { return order; }

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Runtime;

    GameObject* owner = nullptr;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    // Whether onEnable has run without a matching onDisable.
    bool live = false;
    // The base hooks ran: the class has no update or lateUpdate of its own.
    bool idleUpdate = false;
    bool idleLateUpdate = false;
    std::uint64_t order = 0;
};

} // namespace engine
