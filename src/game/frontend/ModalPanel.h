#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <string_view>

// A panel shown over the rest of the UI (settings, the quit question). Its component sits on an object that
// stays switched on; `panel`, a child covering the screen, is what shows, and while it does the buttons
// beneath it take neither clicks nor the keys' focus.
class ModalPanel : public engine::Component {
public:
    void fields(engine::Fields& f) override;
    void awake() override;

    virtual void Open();
    virtual void Close();
    bool isOpen() const;

    // The modal panel on the object of that name in the loaded scenes; null when there is none.
    static ModalPanel* named(std::string_view name);

    engine::Ref<engine::GameObject> panel;
};
