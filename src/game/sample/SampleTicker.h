#pragma once

#include "engine/Component.h"

// The sample scene's heartbeat: logs the time every `interval` seconds of scaled time, proving routines
// and the clock from end to end.
class SampleTicker : public engine::Component {
public:
    static constexpr std::string_view typeId = "SampleTicker";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;

    float interval = 1.0f;

private:
    engine::Routine tick();
};
