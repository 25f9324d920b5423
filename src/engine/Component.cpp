/*
 * Carries a component's own calls to the object that owns it and, through that object's runtime,
 * to the lifecycle and the routine scheduler. These functions follow `owner` unchecked and it
 * begins as null, so a component's constructor cannot call them.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

#include <stdexcept>
#include <string>

namespace engine {

Transform& Component::transform() const { return owner->transform(); }

bool Component::isActiveAndEnabled() const { return isEnabled && owner->activeInHierarchy(); }

void Component::setEnabled(bool value) {
    if (isEnabled == value)
        return;
    // The flag changes before the lifecycle is told, so whatever runs from there reads the new
    // value, and setting that value again returns at once.
    isEnabled = value;
    if (value)
        owner->runtime().lifecycle.enable(*this);
    else
        owner->runtime().lifecycle.disable(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    // Ownership is checked before activity, so a foreign routine throws even on a switched-off
    // object.
    if (routine.component() != this)
        throw std::logic_error("a routine of " +
                               (routine.component()
                                    ? std::string{routine.component()->typeName()} + " on \"" +
                                          routine.component()->gameObject().name + "\""
                                    : std::string{"nothing"}) +
                               " started on " + std::string{typeName()} + " on \"" + owner->name +
                               "\": start it on its own component");
    // A routine of a switched-off object would never resume; it is dropped at once.
    if (!owner->activeInHierarchy() || owner->isBeingDestroyed())
        return {};
    return owner->runtime().scheduler().start(*this, std::move(routine));
}

void Component::stopAllRoutines() { owner->runtime().scheduler().stopAll(*this); }

} // namespace engine
