/*
 * Opens addresses through SDL, copies shared text to the clipboard and logs toasts. openAddress()
 * asks isWebAddress() first, so a refused address never reaches SDL; a refusal and an SDL failure
 * each leave a log line and return false.
 */
#include "platform/DesktopDevice.h"

#include "engine/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

bool isWebAddress(std::string_view address) {
    const auto afterScheme = [&](std::string_view scheme) -> std::string_view {
        if (address.size() <= scheme.size())
            return {};
        const bool same = std::equal(scheme.begin(), scheme.end(), address.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        });
        return same ? address.substr(scheme.size()) : std::string_view{};
    };
    std::string_view rest = afterScheme("https://");
    if (rest.empty())
        rest = afterScheme("http://");
    if (rest.empty() || rest.front() == '/')
        return false;
    // The cast keeps UTF-8 bytes above 0x7f from turning negative and counting as control
    // characters where char is signed.
    return std::none_of(address.begin(), address.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

bool DesktopDevice::openAddress(std::string_view address) {
    if (!isWebAddress(address)) {
        engine::log("Not opening " + std::string{address} + ": only http and https addresses open here");
        return false;
    }
    if (SDL_OpenURL(std::string{address}.c_str()) != 0) {
        engine::log("Could not open " + std::string{address} + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void DesktopDevice::shareText(std::string_view, std::string_view text, std::string_view) {
    // The clipboard needs the video subsystem, which a run without a window may not have.
    const bool copied =
        SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(std::string{text}.c_str()) == 0;
    engine::log(std::string{copied ? "Shared (copied to the clipboard): " : "Shared: "} + std::string{text});
}

void DesktopDevice::toast(std::string_view text, bool) { engine::log(text); }

} // namespace platform
