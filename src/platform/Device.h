#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The device the game runs on: its names for the app, the system's handlers for addresses and shared
// texts, toasts, its vibration motor, and whether the app has the player's attention.
class Device {
public:
    virtual ~Device() = default;

    // The app's display name ("Long Draw").
    virtual std::string productName() const = 0;
    // The app's package name in the store.
    virtual std::string applicationIdentifier() const = 0;
    virtual bool isAndroid() const = 0;

    // Hands the address to the system's handler; false (and a log line) when it is refused.
    virtual bool openAddress(std::string_view address) = 0;
    // Offers the text to other apps; `subject` heads it where the target has a subject line.
    virtual void shareText(std::string_view subject, std::string_view text,
                           std::string_view chooserTitle) = 0;
    // A short (or, with `isLong`, longer) message over the game.
    virtual void toast(std::string_view text, bool isLong) = 0;
    // A short buzz of the device's motor, where it has one and lets the app use it.
    virtual void vibrate(int milliseconds) = 0;

    // Focus as last reported; the app starts focused.
    bool hasFocus() const { return focused; }
    // The window (or an ad covering it) took or gave back the player's attention; the listener hears every
    // report, as the app's components do.
    void reportFocus(bool focus);
    // Who hears of focus changes (the app passes them on to the runtime).
    void setFocusListener(std::function<void(bool)> listener) { focusListener = std::move(listener); }

private:
    bool focused = true;
    std::function<void(bool)> focusListener;
};

// The app's names, the same on every device.
inline constexpr std::string_view productName = "Long Draw";
inline constexpr std::string_view applicationIdentifier = "com.ridgeway.duelplay.longdraw";

} // namespace platform
