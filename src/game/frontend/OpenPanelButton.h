#pragma once

#include "engine/Component.h"

#include <string>

// Opens a ModalPanel of the scene, found by the name of its object, when the button on the same object is
// clicked. A `desktopOnly` button (the menu's Quit) is switched off on a phone, which has its own way out.
class OpenPanelButton : public engine::Component {
public:
    static constexpr std::string_view typeId = "OpenPanelButton";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;

    std::string panelName;
    bool desktopOnly = false;
};
