/*
 * Checks the device layer and the choice of the current platform. The desktop device is judged by
 * its return values and by the log, which stands in for sharing and toasts; the scripted one shows
 * how focus reports reach a listener. The last test builds three platforms and releases them in
 * each possible order, asking after every release which one Platform::current() returns.
 */
#include "engine/Log.h"
#include "platform/DesktopDevice.h"
#include "platform/Platform.h"
#include "platform/ScriptedDevice.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

TEST(DesktopDevice, OpensOnlyWebAddresses) {
    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"market://details?id=com.example", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"-https://example.org", false},
        {"", false},
    };
    for (const Case& given : cases)
        EXPECT_EQ(platform::isWebAddress(given.address), given.opens) << given.address;
}

TEST(DesktopDevice, RefusesOtherAddressesWithALogLine) {
    platform::DesktopDevice device;
    // Made before the call, so that it is listening when the line is written.
    engine::LogCapture log;
    EXPECT_FALSE(device.openAddress("file:///etc/passwd"));
    EXPECT_TRUE(log.contains("only http and https")) << log.text();
}

TEST(DesktopDevice, NamesTheAppAndSharesThroughTheLog) {
    platform::DesktopDevice device;
    EXPECT_EQ(device.productName(), "Long Draw");
    EXPECT_FALSE(device.applicationIdentifier().empty());
    EXPECT_FALSE(device.isAndroid());
    engine::LogCapture log;
    device.shareText("subject", "Beat my score", "Share your high score");
    EXPECT_TRUE(log.contains("Beat my score")) << log.text();
    device.toast("a toast", false);
    // The line break in the pattern pins the end of the message: nothing may follow the toast's
    // text.
    EXPECT_TRUE(log.contains("a toast\n"));
}

TEST(Device, PassesEveryFocusReportOnAndKeepsTheLast) {
    platform::ScriptedDevice device;
    std::vector<bool> heard;
    device.setFocusListener([&](bool focus) { heard.push_back(focus); });
    EXPECT_TRUE(device.hasFocus());
    // The first report repeats the focus the device already has and is still passed on. Setting
    // the listener reports nothing by itself, or five values would be heard.
    for (const bool focus : {true, false, true, false})
        device.reportFocus(focus);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(device.hasFocus());
}

// Platforms made one after another and let go in every order: current() is always the newest still alive,
// never one already freed (the sanitizer run would report it).
TEST(CurrentPlatform, IsTheNewestAliveWhateverOrderPlatformsGoIn) {
    const std::vector<std::vector<int>> orders{{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                               {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        std::unique_ptr<platform::Platform> made[3];
        std::vector<platform::Device*> devices;
        for (auto& platform : made) {
            platform = std::make_unique<platform::Platform>(platform::PlatformParts{});
            // Noted while all three live; later just the pointers of surviving platforms are
            // compared.
            devices.push_back(&platform->device());
        }
        for (const int going : order) {
            made[going].reset();
            platform::Device* newest = nullptr;
            // The last match wins, so this finds the highest index still alive. For the order 2,
            // 0, 1 the newest is 1 after the first release, still 1 after the second, and none
            // after the third.
            for (int i = 0; i < 3; ++i)
                if (made[i])
                    newest = devices[static_cast<std::size_t>(i)];
            if (newest)
                EXPECT_EQ(&platform::Platform::current().device(), newest);
            else
                EXPECT_FALSE(platform::Platform::current().device().isAndroid()) << "the stand-in answers";
        }
    }
}
