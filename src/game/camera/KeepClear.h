#pragma once

#include "engine/Component.h"

// Scenery that gives way to the duelists: while one of them stands within `clearance` world units of it
// along x, the art on this object fades out over `fadeSeconds`, so no tree or bush ever hides a figure;
// it fades back once they have moved on.
class KeepClear : public engine::Component {
public:
    static constexpr std::string_view typeId = "KeepClear";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;
    void lateUpdate() override;

    float clearance = 1.8f;
    float fadeSeconds = 0.3f;

private:
    float ownAlpha = 1;
    float shown = 1;
    bool settled = false;
};
