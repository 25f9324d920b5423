/*
 * Swaps the textures of three images by result code. An image that is missing, or whose art for
 * the result is not set, is skipped and keeps what it had.
 */
#include "game/match/ResultLook.h"

#include "engine/Fields.h"
#include "engine/ui/Image.h"

void ResultLook::fields(engine::Fields& f) {
    f("card", card);
    f("ribbon", ribbon);
    f("icon", icon);
    f("winCard", winCard);
    f("loseCard", loseCard);
    f("winRibbon", winRibbon);
    f("loseRibbon", loseRibbon);
    f("winIcon", winIcon);
    f("loseIcon", loseIcon);
    f("huntIcon", huntIcon);
}

void ResultLook::show(int res) {
    const bool lost = res == 0;
    const auto dress = [](const engine::Ref<engine::ui::Image>& image, engine::Texture* art) {
        if (engine::ui::Image* shown = image.get(); shown && art)
            shown->texture = art;
    };
    dress(card, lost ? loseCard : winCard);
    dress(ribbon, lost ? loseRibbon : winRibbon);
    // A result of 2 falls back to the winning icon when no hunt icon is set.
    dress(icon, lost ? loseIcon : res == 2 && huntIcon ? huntIcon : winIcon);
}
