#include "engine/ui/Text.h"

#include "engine/Fields.h"

#include <algorithm>

namespace engine::ui {

void Text::fields(Fields& f) {
    f("text", text);
    f("fontSize", fontSize);
    f("color", color);
    f("alignment", alignment,
      {{"upperLeft", Alignment::UpperLeft},
       {"upperCenter", Alignment::UpperCenter},
       {"upperRight", Alignment::UpperRight},
       {"middleLeft", Alignment::MiddleLeft},
       {"middleCenter", Alignment::MiddleCenter},
       {"middleRight", Alignment::MiddleRight},
       {"lowerLeft", Alignment::LowerLeft},
       {"lowerCenter", Alignment::LowerCenter},
       {"lowerRight", Alignment::LowerRight}});
    f("raycastTarget", raycastTarget);
}

void Text::onEnable() { switchedOn.push_back(this); }

void Text::onDisable() { std::erase(switchedOn, this); }

} // namespace engine::ui
