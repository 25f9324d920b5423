#pragma once

#include "engine/Component.h"

class PauseManager;

// What a desktop player expects of a match's pause panel: Escape (or a phone's Back button) opens it and
// closes it again, and a match left for another window pauses itself (a full-screen ad taking the focus
// is no leaving). It sits beside the match's PauseManager and does nothing once the match has ended.
class DesktopPause : public engine::Component {
public:
    static constexpr std::string_view typeId = "DesktopPause";
    std::string_view typeName() const override { return typeId; }
    void start() override;
    void update() override;
    void onApplicationFocus(bool focus) override;

private:
    engine::Ref<PauseManager> pause;
};
