#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Texture;
namespace ui {
class Image;
}
} // namespace engine

// Dresses the result panel for the result, so a win and a loss read apart at a glance: the card, the ribbon
// under the sentence and the big icon take the art of the result. On the panel; the match controller calls
// show() as the panel appears.
class ResultLook : public engine::Component {
public:
    static constexpr std::string_view typeId = "ResultLook";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;

    // 0 lost, 1 won, 2 the hunt is over (dressed as a win).
    void show(int res);

    engine::Ref<engine::ui::Image> card;
    engine::Ref<engine::ui::Image> ribbon;
    engine::Ref<engine::ui::Image> icon;
    engine::Texture* winCard = nullptr;
    engine::Texture* loseCard = nullptr;
    engine::Texture* winRibbon = nullptr;
    engine::Texture* loseRibbon = nullptr;
    engine::Texture* winIcon = nullptr;
    engine::Texture* loseIcon = nullptr;
    engine::Texture* huntIcon = nullptr;
};
