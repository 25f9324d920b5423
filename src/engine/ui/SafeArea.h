#pragma once

#include "engine/Component.h"

namespace engine::ui {

// Keeps a UI object and everything below it clear of the edges of the game view that something of the
// platform covers (Runtime::screenInsets, a banner ad): the object is laid out in its parent's rectangle
// shrunk by the covered edges, as they are in the frame being laid out. Put it on a full-size holder of
// what the player must read or press; backgrounds and dimmers stay outside it and fill the whole view.
class SafeArea : public Component {
public:
    static constexpr std::string_view typeId = "SafeArea";
    std::string_view typeName() const override { return typeId; }
};

} // namespace engine::ui
