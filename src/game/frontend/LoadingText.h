#pragma once

#include "engine/Component.h"

#include <string>

namespace engine::ui {
class Text;
}

// A label whose trailing dots count up to `totalDots` and start over ("Loading.", "Loading..", ...), one
// step every `DotUpdateTime` seconds of scaled time. The cycle starts once, before the first frame;
// disabling the component ends it, and enabling it again does not restart it.
class LoadingText : public engine::Component {
public:
    static constexpr std::string_view typeId = "LoadingText";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;
    void onDisable() override;

    bool isLoading = false;
    // The most dots shown.
    int totalDots = 3;
    // Seconds of scaled time between two steps.
    float DotUpdateTime = 0.5f;

private:
    engine::Routine Loading();

    engine::Ref<engine::ui::Text> UIText;
    std::string currentText;
    int counter = 0;
};
