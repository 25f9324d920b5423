#pragma once

#include "platform/Device.h"

namespace platform {

// A desktop computer: addresses open in the system's browser (http and https only, so a configuration
// cannot launch other programs), a shared text goes to the clipboard, toasts are log lines.
class DesktopDevice : public Device {
public:
    std::string productName() const override { return std::string{platform::productName}; }
    std::string applicationIdentifier() const override {
        return std::string{platform::applicationIdentifier};
    }
    bool isAndroid() const override { return false; }

    bool openAddress(std::string_view address) override;
    void shareText(std::string_view subject, std::string_view text, std::string_view chooserTitle) override;
    void toast(std::string_view text, bool isLong) override;
    // A computer has no motor to buzz.
    void vibrate(int) override {}
};

// Whether a desktop may open the address: an http or https address with a host and no control characters.
bool isWebAddress(std::string_view address);

} // namespace platform
