#pragma once

#include "platform/DesktopDevice.h"

namespace platform {

// The device when the game runs in a browser: an address opens in a new tab (http and https only), a
// shared text goes to the system's share sheet where the browser has one, else to the clipboard with a
// notice saying so, and a toast is a short notice over the canvas. A
// vibration is the browser's, where the phone has a motor and the browser lets the page use it. Focus follows
// the page's visibility.
class WebDevice : public DesktopDevice {
public:
    WebDevice();
    ~WebDevice() override;
    WebDevice(const WebDevice&) = delete;
    WebDevice& operator=(const WebDevice&) = delete;

    bool openAddress(std::string_view address) override;
    void shareText(std::string_view subject, std::string_view text, std::string_view chooserTitle) override;
    void toast(std::string_view text, bool isLong) override;
    void vibrate(int milliseconds) override;
};

} // namespace platform
