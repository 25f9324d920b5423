#pragma once

#include "engine/Component.h"

// Removes its object `destroyDelay` seconds of scaled time after its first frame: for effects such as blood
// and feathers that must not pile up.
class QuickDestroy : public engine::Component {
public:
    static constexpr std::string_view typeId = "QuickDestroy";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;

    float destroyDelay = 1.5f;
};
