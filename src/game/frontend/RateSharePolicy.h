#pragma once

#include "engine/Component.h"

#include <string>

namespace engine::ui {
class Button;
}
namespace platform {
class ReviewFlow;
}

namespace Kestrel {

// Three buttons of a menu panel: rate the game through the store's in-app review, share a challenge
// text, and open the privacy policy that the remote configuration names (only an http or https address:
// the configuration comes from outside). A review and a share each run one at a time; a click while one is
// under way is ignored.
class RateSharePolicy : public engine::Component {
public:
    static constexpr std::string_view typeId = "RateSharePolicy";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void onApplicationFocus(bool focus) override;

    engine::Ref<engine::ui::Button> shareButton;
    engine::Ref<engine::ui::Button> rateButton;
    engine::Ref<engine::ui::Button> PolicyButton;
    // The host of the store's web page of the game, named in the share text.
    std::string storeHost = "play.google.com";

    // The rate button: starts a review attempt unless one is under way.
    void OpenReviewDialog();
    // One share; the share button stays blocked until the app has the player's attention again.
    engine::Routine ShareTextInAnroid();

private:
    // The challenge, as shared.
    std::string shareSubject() const;
    std::string shareText() const;

    engine::Routine review();
    void ShareText();
    void ClickToPolicy();
    void ClickToRate();

    // Whether the app has focus, as last reported.
    bool isFocus = false;
    bool isProcessing = false;
    platform::ReviewFlow* _reviewManager = nullptr;
    bool isDialogOpen = false;
};

} // namespace Kestrel
