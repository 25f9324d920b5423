/*
 * Adds two answer buttons and the Escape key to the modal panel it derives from.
 */
#include "game/frontend/QuitDialog.h"

#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"

void QuitDialog::fields(engine::Fields& f) {
    // The base call keeps `panel` among the fields; without it the dialog would have nothing to
    // show.
    ModalPanel::fields(f);
    f("yesButton", yesButton);
    f("noButton", noButton);
}

void QuitDialog::start() {
    if (yesButton.get())
        yesButton->onClick.connect(*this, [this] { ClickToYes(); });
    if (noButton.get())
        noButton->onClick.connect(*this, [this] { Close(); });
}

void QuitDialog::update() {
    if (!engine::Input::escapePressed())
        return;
    // Returns after closing the settings, so one press does not also open the question.
    if (ModalPanel* settings = ModalPanel::named("SettingsPanel"); settings && settings->isOpen()) {
        settings->Close();
        return;
    }
    if (isOpen())
        Close();
    else
        Open();
}

void QuitDialog::ClickToYes() {
    Close();
    gameObject().runtime().quit();
}
