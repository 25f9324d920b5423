#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class Runtime;
}

// A line across the bottom of the screen saying where a screenshot went; it goes by itself after a few
// seconds of real time (a paused game still sees it leave) and survives scene loads meanwhile.
class ScreenshotNotice : public engine::Component {
public:
    static constexpr std::string_view typeId = "ScreenshotNotice";
    std::string_view typeName() const override { return typeId; }
    void update() override;

    static void show(engine::Runtime& runtime, const std::string& message);

private:
    float shownFor = 0;
};
