/*
 * Shows and hides one child object and keeps no open flag of its own: isOpen reads the child's
 * active state.
 */
#include "game/frontend/ModalPanel.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"

void ModalPanel::fields(engine::Fields& f) { f("panel", panel); }

void ModalPanel::awake() {
    if (panel.get())
        panel->setActive(false);
}

void ModalPanel::Open() {
    if (panel.get())
        panel->setActive(true);
}

void ModalPanel::Close() {
    if (panel.get())
        panel->setActive(false);
}

// Without a panel this is false, and Open and Close do nothing.
bool ModalPanel::isOpen() const { return panel.get() && panel->activeSelf(); }

ModalPanel* ModalPanel::named(std::string_view name) {
    engine::GameObject* holder = engine::Runtime::current().find(name);
    return holder ? holder->getComponent<ModalPanel>() : nullptr;
}
