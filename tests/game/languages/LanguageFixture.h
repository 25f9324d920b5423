#pragma once

#include "GameFixture.h"
#include "engine/i18n/Language.h"
#include "engine/ui/Text.h"

// The game over its real assets and its compiled catalogs, in `language`.
class LanguageTest : public GameTest {
protected:
    LanguageTest(int width = 1280, int height = 720) : GameTest(width, height, catalogued()) {}

    static engine::Resources catalogued() {
        engine::Resources assets{LONGDRAW_ASSETS};
        assets.setCatalogs(LONGDRAW_CATALOGS);
        return assets;
    }

    std::string textOf(std::string_view path) const {
        return runtime.find(path)->getComponent<engine::ui::Text>()->text;
    }
};
