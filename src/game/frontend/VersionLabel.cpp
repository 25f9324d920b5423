/*
 * Supplies the build's version text, "unknown" when the build defines none, and shows it behind a
 * "v".
 */
#include "game/frontend/VersionLabel.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

#ifndef LONGDRAW_VERSION
#define LONGDRAW_VERSION "unknown"
#endif

const char* gameVersion() { return LONGDRAW_VERSION; }

void VersionLabel::awake() {
    if (auto* label = getComponent<engine::ui::Text>())
        label->text = std::string{"v"} + gameVersion();
}
