#pragma once

#include "game/frontend/ModalPanel.h"

#include <vector>

namespace engine {
class Prefab;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

// The achievements, from the menu: a page of rows at a time, each a copy of `row` under `rows` named
// "Achievement<Id>", with its name ("Name"), what earns it ("Line"), a bar filled by its progress
// ("Bar/Fill") and "Earned" or the progress in numbers ("State"). Previous and Next turn the pages.
class AchievementsPanel : public ModalPanel {
public:
    static constexpr std::string_view typeId = "AchievementsPanel";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;
    void Open() override;

    engine::Prefab* row = nullptr;
    engine::Ref<engine::GameObject> rows;
    engine::Ref<engine::ui::Button> previousButton;
    engine::Ref<engine::ui::Button> nextButton;
    engine::Ref<engine::ui::Text> pageLabel;
    engine::Ref<engine::ui::Button> doneButton;
    int rowsPerPage = 5;
    // Reference pixels from one row's centre to the next's.
    float rowSpacing = 78;

    int page() const { return shownPage; }
    int pageCount() const;
    void showPage(int page);

private:
    std::vector<engine::Ref<engine::GameObject>> made;
    int shownPage = 0;
};
