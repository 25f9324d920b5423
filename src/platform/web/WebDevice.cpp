/*
 * Passes the device's requests to the page through small JavaScript functions and reports the
 * page's visibility back as focus. Texts arrive as string views, which need not end in a zero, so
 * each is copied into a std::string before its pointer crosses over to UTF8ToString. Notices go
 * through the page's Module.longdrawNotice and are dropped where the page does not define it.
 */
#include "platform/web/WebDevice.h"

#include "engine/Log.h"
#include "platform/Platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <string>

// clang-format off
EM_JS(int, longdraw_open_tab, (const char* address), {
    var opened = window.open(UTF8ToString(address), "_blank");
    if (opened) opened.opener = null;
    return opened ? 1 : 0;
});

// The share sheet where there is one, else the clipboard; the page shows the notice either way.
EM_JS(void, longdraw_share, (const char* subject, const char* text), {
    var title = UTF8ToString(subject);
    var body = UTF8ToString(text);
    var notice = function(line) { if (Module.longdrawNotice) Module.longdrawNotice(line, false); };
    var copy = function() {
        if (!navigator.clipboard) return notice("Could not share: this browser has no clipboard");
        navigator.clipboard.writeText(body).then(function() { notice("Copied to the clipboard"); },
                                                 function() { notice("Could not copy to the clipboard"); });
    };
    if (navigator.share) {
        // Closing the share sheet rejects with AbortError: the player chose not to share, so
        // nothing is copied. Any other failure falls back to the clipboard.
        navigator.share({title: title, text: body}).catch(function(e) { if (e.name != "AbortError") copy(); });
    } else {
        copy();
    }
});

EM_JS(void, longdraw_vibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});

EM_JS(void, longdraw_notice, (const char* text, int isLong), {
    if (Module.longdrawNotice) Module.longdrawNotice(UTF8ToString(text), isLong != 0);
});
// clang-format on

namespace platform {

namespace {

// Found anew at each change rather than kept: the platform alive then is the one to hear it.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    Platform::current().device().reportFocus(!event->hidden);
    return EM_FALSE;
}

} // namespace

WebDevice::WebDevice() { emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged); }

// A null callback unregisters the handler, so a later visibility change no longer looks for a
// current platform.
WebDevice::~WebDevice() { emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr); }

bool WebDevice::openAddress(std::string_view address) {
    if (!isWebAddress(address)) {
        engine::log("Not opening " + std::string{address} + ": only http and https addresses open here");
        return false;
    }
    // The temporary string lives until the whole expression ends, so its pointer holds for the
    // call; the script has made its own copy by then.
    if (longdraw_open_tab(std::string{address}.c_str()) == 0) {
        engine::log("Could not open " + std::string{address} + ": the browser refused a new tab");
        return false;
    }
    return true;
}

// The third argument, the chooser's title, is left unnamed: navigator.share takes no such title.
void WebDevice::shareText(std::string_view subject, std::string_view text, std::string_view) {
    longdraw_share(std::string{subject}.c_str(), std::string{text}.c_str());
    engine::log("Shared: " + std::string{text});
}

void WebDevice::toast(std::string_view text, bool isLong) {
    longdraw_notice(std::string{text}.c_str(), isLong ? 1 : 0);
    engine::log(text);
}

void WebDevice::vibrate(int milliseconds) { longdraw_vibrate(milliseconds); }

} // namespace platform
