#pragma once

#include "engine/GameObject.h"

#include <memory>
#include <utility>

// Adds a component whose fields are set before it wakes, as the scene loader sets designer fields.
template <class T, class Configure> T& addConfigured(engine::GameObject& object, Configure configure) {
    auto part = std::make_unique<T>();
    configure(*part);
    return static_cast<T&>(object.attach(std::move(part), true));
}
