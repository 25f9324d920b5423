/*
 * Registers the image's settings by name; `shownFill` is left out, being only a passing override
 * of `fillAmount`.
 */
#include "engine/ui/Image.h"

#include "engine/Fields.h"

namespace engine::ui {

void Image::fields(Fields& f) {
    f("color", color);
    f("texture", texture);
    f("fillAmount", fillAmount);
    f("fillOrigin", fillOrigin, {{"left", FillOrigin::Left}, {"right", FillOrigin::Right}});
    f("raycastTarget", raycastTarget);
}

} // namespace engine::ui
