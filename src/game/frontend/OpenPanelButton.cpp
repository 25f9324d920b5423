/*
 * Connects the button on its object to a ModalPanel known only by name, or switches the object off
 * on Android if it is desktop only.
 */
#include "game/frontend/OpenPanelButton.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/frontend/ModalPanel.h"
#include "platform/Platform.h"

void OpenPanelButton::fields(engine::Fields& f) {
    f("panelName", panelName);
    f("desktopOnly", desktopOnly);
}

void OpenPanelButton::awake() {
    if (desktopOnly && platform::Platform::current().device().isAndroid())
        gameObject().setActive(false);
}

void OpenPanelButton::start() {
    if (auto* button = getComponent<engine::ui::Button>())
        button->onClick.connect(*this, [this] {
            // Looked up at each click; a name that matches no panel leaves the click without
            // effect.
            if (ModalPanel* panel = ModalPanel::named(panelName))
                panel->Open();
        });
}
