#pragma once

#include "engine/Component.h"

// Shows the game's version ("v0.1.0") in the text on its object.
class VersionLabel : public engine::Component {
public:
    static constexpr std::string_view typeId = "VersionLabel";
    std::string_view typeName() const override { return typeId; }
    void awake() override;
};

// The version the build was made as.
const char* gameVersion();
