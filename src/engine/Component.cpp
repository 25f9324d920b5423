#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace engine {

Transform& Component::transform() const { return owner->transform(); }

bool Component::isActiveAndEnabled() const { return isEnabled && owner->activeInHierarchy(); }

void Component::setEnabled(bool value) {
    if (isEnabled == value)
        return;
    isEnabled = value;
    if (value)
        owner->runtime().lifecycle.enable(*this);
    else
        owner->runtime().lifecycle.disable(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    // A routine of a switched-off object would never resume; it is dropped at once.
    if (!owner->activeInHierarchy() || owner->isBeingDestroyed())
        return {};
    return owner->runtime().scheduler().start(*this, std::move(routine));
}

void Component::stopAllRoutines() { owner->runtime().scheduler().stopAll(*this); }

} // namespace engine
