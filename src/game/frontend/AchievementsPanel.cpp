/*
 * Lists the achievements in pages of rows made from a prefab. Open() starts at the first page and
 * the two arrow buttons ask for a neighbouring one; each of these goes through showPage(), which
 * destroys the rows in made, builds those of the wanted page and updates the page label and the
 * arrows.
 */
#include "game/frontend/AchievementsPanel.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "engine/i18n/Translate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/Achievements.h"

#include <algorithm>

namespace {

// Null when the path leads to no child or the child has no such component, so a row prefab may
// leave out parts.
template <class Part> Part* partOf(engine::GameObject& holder, std::string_view path) {
    engine::Transform* found = holder.transform().find(path);
    return found ? found->gameObject().getComponent<Part>() : nullptr;
}

void setText(engine::GameObject& holder, std::string_view path, std::string text) {
    if (auto* label = partOf<engine::ui::Text>(holder, path))
        label->text = std::move(text);
}

} // namespace

void AchievementsPanel::fields(engine::Fields& f) {
    ModalPanel::fields(f);
    f("row", row);
    f("rows", rows);
    f("previousButton", previousButton);
    f("nextButton", nextButton);
    f("pageLabel", pageLabel);
    f("doneButton", doneButton);
    f("rowsPerPage", rowsPerPage);
    f("rowSpacing", rowSpacing);
}

void AchievementsPanel::start() {
    if (previousButton)
        previousButton->onClick.connect(*this, [this] { showPage(shownPage - 1); });
    if (nextButton)
        nextButton->onClick.connect(*this, [this] { showPage(shownPage + 1); });
    if (doneButton)
        doneButton->onClick.connect(*this, [this] { Close(); });
}

void AchievementsPanel::Open() {
    ModalPanel::Open();
    showPage(0);
}

int AchievementsPanel::pageCount() const {
    const int perPage = std::max(rowsPerPage, 1);
    // Rounds up so that a partly filled last page counts: 10 achievements at 4 per page give (10 +
    // 3) / 4 = 3.
    return (static_cast<int>(match::achievements().size()) + perPage - 1) / perPage;
}

void AchievementsPanel::showPage(int wanted) {
    // Callers may ask for one page too many or too few; the clamp keeps them on the last or first.
    shownPage = std::clamp(wanted, 0, pageCount() - 1);
    engine::Runtime& runtime = gameObject().runtime();
    // The handles are tested because a row may already be gone.
    for (const auto& old : made)
        if (old)
            runtime.destroy(*old);
    made.clear();
    if (!row || !rows)
        return;
    const auto all = match::achievements();
    const int perPage = std::max(rowsPerPage, 1);
    const int first = shownPage * perPage;
    const int last = std::min(first + perPage, static_cast<int>(all.size()));
    // Centres a full page on the holder: 4 rows spaced 60 apart sit at 90, 30, -30 and -90. It
    // uses perPage, not the rows present, so a short last page still starts at the top.
    const float top = rowSpacing * static_cast<float>(perPage - 1) / 2;
    for (int i = first; i < last; ++i) {
        const match::Achievement& achievement = all[static_cast<std::size_t>(i)];
        engine::GameObject& shown = runtime.instantiate(*row);
        shown.name = "Achievement" + std::string(achievement.id);
        shown.transform().setParent(&rows->transform(), false);
        if (auto* place = shown.getComponent<engine::ui::RectTransform>())
            place->anchoredPosition = {0, top - rowSpacing * static_cast<float>(i - first)};
        const int progress = match::progressOf(runtime.settings(), achievement);
        setText(shown, "Name", engine::tr(achievement.name));
        setText(shown, "Line", engine::tr(achievement.line));
        // TRANSLATORS: an achievement's progress, as in "3/10".
        setText(shown, "State",
                progress >= achievement.goal
                    ? engine::tr("Earned")
                    : engine::fill(engine::tr("{done}/{goal}"),
                                   {{"done", engine::formatNumber(progress)},
                                    {"goal", engine::formatNumber(achievement.goal)}}));
        // The bar shows the same ratio as the text: 3 of 10 fills 0.3. The cast comes before the
        // division, which would otherwise drop the fraction.
        if (auto* fill = partOf<engine::ui::Image>(shown, "Bar/Fill"))
            fill->fillAmount = static_cast<float>(progress) / static_cast<float>(achievement.goal);
        // Remembered so that the next showPage() can remove it.
        made.emplace_back(shown);
    }
    if (pageLabel)
        // TRANSLATORS: the page of the achievements shown, as in "1/3".
        pageLabel->text =
            engine::fill(engine::tr("{page}/{pages}"), {{"page", engine::formatNumber(shownPage + 1)},
                                                        {"pages", engine::formatNumber(pageCount())}});
    // Each arrow is hidden where there is no page beyond: shownPage counts from 0, so of 3 pages
    // the last is 2.
    if (previousButton)
        previousButton->gameObject().setActive(shownPage > 0);
    if (nextButton)
        nextButton->gameObject().setActive(shownPage + 1 < pageCount());
}
