/*
 * Answers a menu panel's three buttons. start() ties each click to a handler: the review and the
 * share run as routines that span several frames, while the policy click is finished within its
 * handler. Each routine has its own flag, which turns further clicks away until the routine clears
 * it, so every way out of a routine must clear it. The share also depends on the focus reports
 * that onApplicationFocus() records. On a device that is not Android, the handlers tell the player
 * the outcome in a PlayerNotice.
 */
#include "game/frontend/RateSharePolicy.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/i18n/Translate.h"
#include "engine/ui/Button.h"
#include "game/frontend/PlayerNotice.h"
#include "game/services/AdManager.h"
#include "game/services/Toast.h"
#include "platform/DesktopDevice.h"
#include "platform/Platform.h"

namespace Kestrel {

namespace {

platform::Device& device() { return platform::Platform::current().device(); }

// Off the phone nothing of the system answers a button, so the game says what happened.
void tellOffPhone(const engine::Component& from, const std::string& message) {
    if (!device().isAndroid())
        PlayerNotice::show(from.gameObject().runtime(), message);
}

} // namespace

void RateSharePolicy::fields(engine::Fields& f) {
    f("shareButton", shareButton);
    f("rateButton", rateButton);
    f("PolicyButton", PolicyButton);
    f("storeHost", storeHost);
}

// The menu is made well after the app's first focus report, so it starts from the device's last one: a share
// must not wait for a report that came before the panel existed.
void RateSharePolicy::awake() { isFocus = device().hasFocus(); }

// The three button references are used without a check, so the scene has to set them all.
void RateSharePolicy::start() {
    shareButton->onClick.connect(*this, [this] { ShareText(); });
    rateButton->onClick.connect(*this, [this] { OpenReviewDialog(); });
    PolicyButton->onClick.connect(*this, [this] { ClickToPolicy(); });
}

void RateSharePolicy::onApplicationFocus(bool focus) { isFocus = focus; }

void RateSharePolicy::OpenReviewDialog() {
    if (isDialogOpen)
        return;
    // Set before the routine starts, so a second click during its half-second wait finds it.
    isDialogOpen = true;
    startRoutine(review());
}

engine::Routine RateSharePolicy::review() {
    _reviewManager = &platform::Platform::current().review();
    co_await engine::wait(0.5f);
    const platform::Pending<platform::ReviewOutcome> reply = _reviewManager->requestReview();
    // The condition holds a reference to `reply`, which lives in this routine and so outlasts the
    // wait.
    auto answered = engine::waitUntil([&reply] { return reply.done(); });
    co_await answered;
    const platform::ReviewOutcome outcome = reply.result();
    // A refused or failed review frees the button here and never reaches the store page.
    if (outcome != platform::ReviewOutcome::Success) {
        isDialogOpen = false;
        tellOffPhone(*this, engine::tr("Rating opens the store on a phone"));
        co_return;
    }
    co_await engine::nextPhysicsStep();
    isDialogOpen = false;
    ClickToRate();
}

void RateSharePolicy::ClickToRate() {
    // The market: scheme is Android's own for its store app; where nothing opens it, the player is
    // told instead.
    if (!device().openAddress("market://details?id=" + device().applicationIdentifier()))
        tellOffPhone(*this, engine::tr("Rating opens the store on a phone"));
}

void RateSharePolicy::ShareText() {
    if (!isProcessing)
        startRoutine(ShareTextInAnroid());
}

std::string RateSharePolicy::shareSubject() const {
    return engine::fill(engine::tr("I challenge you to beat my high score in {game}"),
                        {{"game", device().productName()}});
}

std::string RateSharePolicy::shareText() const {
    return engine::fill(
        engine::tr("I challenge you to beat my high score in {game}. Get the {game} app from the "
                   "link below. \nCheers\n\n{link}"),
        {{"game", device().productName()},
         {"link", "https://" + storeHost + "/store/apps/details?id=" + device().applicationIdentifier()}});
}

// Holds the share button from the call to the device until the app has focus. If focus was never
// lost, the condition already holds and nothing delays the release.
engine::Routine RateSharePolicy::ShareTextInAnroid() {
    isProcessing = true;
    device().shareText(shareSubject(), shareText(), engine::tr("Share your high score"));
    tellOffPhone(*this, engine::tr("Challenge copied to the clipboard"));
    auto back = engine::waitUntil([this] { return isFocus; });
    co_await back;
    isProcessing = false;
}

void RateSharePolicy::ClickToPolicy() {
    const std::optional<DataHolder>& record = AdManager::Instance().dataHolder;
    // The record is optional and its address may be blank, so both are ruled out before the
    // address is read.
    if (!record || record->pP.empty()) {
        DebugT::Toast::ShowToast("Ignore In Testing");
        tellOffPhone(*this, engine::tr("No privacy policy address yet"));
        return;
    }
    // Checked before the device sees the address, so a value with another scheme is logged and
    // goes no further.
    if (!platform::isWebAddress(record->pP)) {
        engine::log("Not opening the privacy policy " + record->pP + ": not an http or https address");
        tellOffPhone(*this, engine::tr("The privacy policy cannot be opened"));
        return;
    }
    tellOffPhone(*this, device().openAddress(record->pP) ? engine::tr("Privacy policy opened in your browser")
                                                         : engine::tr("The privacy policy cannot be opened"));
}

} // namespace Kestrel
