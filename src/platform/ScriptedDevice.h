/*
 * Stands in for a real device by appending each call's arguments to public lists, in call order,
 * and answering from public flags. Nothing clears the lists, so a test that reuses a device sees
 * the earlier entries too.
 */
#pragma once

#include "platform/Device.h"

#include <string>
#include <vector>

namespace platform {

// A device for tests: it remembers every address, share, toast and vibration, and says what the test tells it
// to.
class ScriptedDevice : public Device {
public:
    struct Share {
        std::string subject;
        std::string text;
        std::string chooserTitle;
    };
    struct Toast {
        std::string text;
        bool isLong = false;
    };

    // The qualifier is needed: inside the class, the plain name means this method, not the
    // constant.
    std::string productName() const override { return std::string{platform::productName}; }
    std::string applicationIdentifier() const override {
        return std::string{platform::applicationIdentifier};
    }
    bool isAndroid() const override { return android; }

    // The address is recorded even when `opens` makes the answer false, so a test can check
    // refused attempts.
    bool openAddress(std::string_view address) override {
        opened.emplace_back(address);
        return opens;
    }
    // The views are copied into strings because the caller's text may be gone when the test looks.
    void shareText(std::string_view subject, std::string_view text, std::string_view chooserTitle) override {
        shares.push_back({std::string{subject}, std::string{text}, std::string{chooserTitle}});
    }
    void toast(std::string_view text, bool isLong) override { toasts.push_back({std::string{text}, isLong}); }
    void vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }

    bool android = false;
    // What openAddress answers.
    bool opens = true;

    std::vector<std::string> opened;
    std::vector<Share> shares;
    std::vector<Toast> toasts;
    std::vector<int> vibrations;
};

} // namespace platform
